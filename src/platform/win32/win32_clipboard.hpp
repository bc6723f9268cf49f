// The Windows clipboard, as Unicode text (CF_UNICODETEXT).
#pragma once

#include <memory>
#include <string>

#include "platform/common/clipboard.hpp"

namespace korvane::platform {

std::unique_ptr<Clipboard> OpenWin32Clipboard(std::string& error);

}  // namespace korvane::platform
