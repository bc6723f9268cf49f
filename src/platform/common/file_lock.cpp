// What every backend's lock shares: moving the handle. Acquire and Release
// are the backend's.
#include "platform/common/file_lock.hpp"

#include <utility>

namespace korvane::platform {

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, kNone);
  }
  return *this;
}

}  // namespace korvane::platform
