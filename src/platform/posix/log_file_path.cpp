#include <cstdlib>

#include "platform/common/log_file.hpp"

namespace korvane::platform {

std::optional<std::filesystem::path> DefaultLogFilePath() {
  // Only an absolute XDG_STATE_HOME counts, as the XDG rules say.
  std::filesystem::path state;
  if (const char* home = std::getenv("XDG_STATE_HOME"); home != nullptr && *home == '/') {
    state = home;
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user != '\0') {
    state = std::filesystem::path(user) / ".local" / "state";
  } else {
    return std::nullopt;
  }
  return state / "korvane" / "korvane.log";
}

}  // namespace korvane::platform
