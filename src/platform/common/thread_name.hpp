// Names the calling thread, as debuggers, top and /proc show it (at most
// 15 characters are kept).
#pragma once

#include <string_view>

namespace korvane::platform {

void NameThisThread(std::string_view name);

}  // namespace korvane::platform
