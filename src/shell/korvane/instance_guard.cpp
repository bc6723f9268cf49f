/*
 * Keeps one instance per user with a non-blocking file lock in a per-user folder.
 */
#include "shell/korvane/instance_guard.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/common/log.hpp"

namespace korvane {
namespace {

std::filesystem::path LockFolder() {
  // The runtime folder when it is set and not empty; otherwise a "korvane-USER" folder under the
  // temporary directory, named "korvane-user" without $USER, where creation errors are ignored.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  const char* user = std::getenv("USER");
  std::error_code error;
  const auto folder = std::filesystem::temp_directory_path(error) /
                      ("korvane-" + std::string(user && *user ? user : "user"));
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace

bool InstanceGuard::TakeInstance(std::string_view name) {
  const std::filesystem::path path = LockFolder() / (std::string(name) + ".lock");
  std::string error;
  // A zero wait: one try, no blocking.
  lock_ = platform::FileLock::Acquire(path, std::chrono::milliseconds(0), error);
  if (lock_.Held()) return true;
  // An existing lock file that cannot be locked means another instance holds it; a missing file
  // means the lock itself failed, which is logged and counted as the only instance.
  if (std::filesystem::exists(path)) return false;
  platform::Log(platform::LogLevel::kError, "the single-instance guard cannot be set up: " + error);
  return true;
}

}  // namespace korvane
