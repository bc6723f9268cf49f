// The system tick count: milliseconds since an arbitrary start, as a signed
// 32-bit number that wraps, like GetTickCount.
#pragma once

#include <cstdint>

namespace korvane::platform {

std::int32_t TickCount();

}  // namespace korvane::platform
