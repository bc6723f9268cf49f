/*
 * Finds the running program's folder through the /proc/self/exe link (empty when it cannot be
 * read) and the user's data folder by the XDG rules.
 */
#include "platform/common/program_folders.hpp"

#include <cstdlib>
#include <system_error>

namespace korvane::platform {

std::filesystem::path OwnProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::optional<std::filesystem::path> UserDataFolder() {
  // A relative XDG_DATA_HOME is passed over in favour of $HOME/.local/share.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/')
    return std::filesystem::path(data);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::filesystem::path(home) / ".local" / "share";
  return std::nullopt;
}

}  // namespace korvane::platform
