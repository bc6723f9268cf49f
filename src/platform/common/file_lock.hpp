// An exclusive advisory lock that processes (and threads, each taking it on
// its own) agree on through a lock file. The system drops it when its
// holder ends, so a crashed process never leaves it taken.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace korvane::platform {

class FileLock {
 public:
  FileLock() = default;  // holds nothing
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of `path`, creating the file when it is missing, and
  // waits up to `patience` while another holder has it. A lock file that
  // cannot be opened (a missing or read-only folder) fails at once. On
  // failure the result holds nothing and `error` says why.
  static FileLock Acquire(const std::filesystem::path& path, std::chrono::milliseconds patience,
                          std::string& error);

  bool Held() const { return handle_ != kNone; }
  void Release();

 private:
  static constexpr std::intptr_t kNone = -1;
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}

  std::intptr_t handle_ = kNone;
};

}  // namespace korvane::platform
