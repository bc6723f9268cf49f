#include <cstring>

#include "platform/common/log.hpp"

namespace korvane::platform {

std::string ErrnoText(int error) {
  char buffer[256] = {};
  // The GNU variant returns the text, which may not be in the buffer.
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace korvane::platform
