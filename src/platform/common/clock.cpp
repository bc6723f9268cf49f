/*
 * Reads the steady clock in milliseconds and cuts it to the wrapping 32-bit tick count.
 */
#include "platform/common/clock.hpp"

#include <chrono>

namespace korvane::platform {

std::int32_t TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  // Keeps the low 32 bits; past 2^31 ms the result turns negative, and then it wraps on.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace korvane::platform
