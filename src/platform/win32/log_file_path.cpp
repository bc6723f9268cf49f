#include <cstdlib>

#include "platform/common/log_file.hpp"

namespace korvane::platform {

std::optional<std::filesystem::path> DefaultLogFilePath() {
  // The user's local application data, where Windows programs keep logs.
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return std::nullopt;
  return std::filesystem::path(local) / "Korvane" / "korvane.log";
}

}  // namespace korvane::platform
