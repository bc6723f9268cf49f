/*
 * Turns a C runtime error number into its message text, or "error N" when that fails.
 */
#include <cstring>

#include "platform/common/log.hpp"

namespace korvane::platform {

std::string ErrnoText(int error) {
  char buffer[256] = {};
  if (strerror_s(buffer, sizeof buffer, error) != 0) return "error " + std::to_string(error);
  return buffer;
}

}  // namespace korvane::platform
