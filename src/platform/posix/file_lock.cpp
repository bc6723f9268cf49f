// The lock is flock(2) on the lock file: it belongs to the open file, so
// two opens conflict even within one process, and it goes with the last
// descriptor when the holder ends or crashes.
#include "platform/common/file_lock.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/common/log.hpp"

namespace korvane::platform {

void FileLock::Release() {
  if (handle_ == kNone) return;
  // Closing the only descriptor of the file drops the lock.
  ::close(static_cast<int>(std::exchange(handle_, kNone)));
}

FileLock FileLock::Acquire(const std::filesystem::path& path, std::chrono::milliseconds patience,
                           std::string& error) {
  // A lock file is never followed through a symbolic link; one that another
  // user created can still be locked through a read-only descriptor.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  int reason = errno;
  if (fd < 0 && reason != ENOENT && reason != ELOOP) {
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A lock file that is not there cannot be opened read-only either; then
    // the folder's own reason (no permission, a read-only file system) is
    // the one to tell.
    if (fd < 0 && errno != ENOENT) reason = errno;
  }
  if (fd < 0) {
    error = "cannot open the lock file " + path.string() + ": " + ErrnoText(reason);
    return {};
  }
  // The holders keep it for a moment only: poll, with pauses that grow,
  // rather than block without a limit behind a holder that hangs.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto pause = std::chrono::microseconds(50);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = "cannot lock " + path.string() + ": " + ErrnoText(errno);
      ::close(fd);
      return {};
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error = "cannot lock " + path.string() + ": held by another process (waited " +
              std::to_string(patience.count()) + " ms)";
      ::close(fd);
      return {};
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(2000));
  }
  return FileLock(fd);
}

}  // namespace korvane::platform
