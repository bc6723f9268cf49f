// A shared named mutex is a file in the user's own folder with two
// open-file-description locks: byte 0 is held for writing by the owner,
// byte 1 for reading by every open handle (so that an open can tell
// whether it made the mutex). Both go with the descriptor, so a process
// that dies frees them at once. The owner writes its process id into the
// file while it owns the mutex and clears it on release: a next owner that
// still finds one knows that the previous owner died holding it.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/common/log.hpp"
#include "platform/common/named_mutex.hpp"
#include "platform/posix/named_object_folder.hpp"

namespace korvane::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr off_t kOwnerByte = 0;
constexpr off_t kPresenceByte = 1;

// F_OFD_SETLK(W) on one byte; 0 or the errno.
int LockByte(int fd, short type, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

class LockFileSharedMutex final : public SharedNamedMutex {
 public:
  LockFileSharedMutex(int fd, bool created, std::string name)
      : fd_(fd), created_(created), name_(std::move(name)) {}
  ~LockFileSharedMutex() override {
    if (owner_ != std::thread::id()) LetGo();
    ::close(fd_);
  }
  LockFileSharedMutex(const LockFileSharedMutex&) = delete;
  LockFileSharedMutex& operator=(const LockFileSharedMutex&) = delete;

  bool Created() const override { return created_; }

  MutexWait Wait(std::chrono::milliseconds timeout) override {
    const auto deadline = Clock::now() + timeout;
    std::unique_lock lock(state_);
    const auto me = std::this_thread::get_id();
    if (owner_ == me) {
      ++count_;
      return MutexWait::kAcquired;
    }
    // Threads of this process that use this handle take turns here; the
    // file lock keeps other handles out.
    if (!freed_.wait_until(lock, deadline, [this] { return !claimed_; }))
      return MutexWait::kTimeout;
    claimed_ = true;
    lock.unlock();
    const MutexWait result = LockOwnerByte(deadline);
    lock.lock();
    if (result != MutexWait::kAcquired) {
      claimed_ = false;
      lock.unlock();
      freed_.notify_one();
      return result;
    }
    owner_ = me;
    count_ = 1;
    return MarkOwned();
  }

  bool Release() override {
    std::unique_lock lock(state_);
    if (owner_ != std::this_thread::get_id()) return false;
    if (--count_ > 0) return true;
    LetGo();
    lock.unlock();
    freed_.notify_one();
    return true;
  }

 private:
  MutexWait LockOwnerByte(Clock::time_point deadline) {
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
      const int error = LockByte(fd_, F_WRLCK, kOwnerByte, false);
      if (error == 0) return MutexWait::kAcquired;
      if (error != EAGAIN && error != EACCES) {
        Log(LogLevel::kError, "named mutex " + name_ + ": cannot lock: " + ErrnoText(error));
        return MutexWait::kFailed;
      }
      const auto now = Clock::now();
      if (now >= deadline) return MutexWait::kTimeout;
      // The lock cannot be waited for with a time-out; look again soon.
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
      pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
  }

  // Called by the new owner: a mark left in the file means the previous
  // owner never released.
  MutexWait MarkOwned() {
    struct stat status {};
    const bool abandoned = ::fstat(fd_, &status) == 0 && status.st_size > 0;
    if (abandoned) Log(LogLevel::kWarning, "named mutex " + name_ + " was abandoned by its owner");
    const std::string mark = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) != 0 ||
        ::pwrite(fd_, mark.data(), mark.size(), 0) != static_cast<ssize_t>(mark.size()))
      Log(LogLevel::kWarning,
          "named mutex " + name_ + ": cannot mark its owner: " + ErrnoText(errno));
    return abandoned ? MutexWait::kAbandoned : MutexWait::kAcquired;
  }

  // Under state_.
  void LetGo() {
    if (::ftruncate(fd_, 0) != 0)
      Log(LogLevel::kWarning,
          "named mutex " + name_ + ": cannot clear its owner: " + ErrnoText(errno));
    LockByte(fd_, F_UNLCK, kOwnerByte, false);
    owner_ = std::thread::id();
    count_ = 0;
    claimed_ = false;
  }

  const int fd_;
  const bool created_;
  const std::string name_;
  std::mutex state_;
  std::condition_variable freed_;
  bool claimed_ = false;  // a thread owns it or is trying to
  std::thread::id owner_;
  int count_ = 0;
};

}  // namespace

std::unique_ptr<SharedNamedMutex> OpenSharedNamedMutex(std::string_view name, std::string& error,
                                                       const NamedObjectRoots& roots) {
  const std::string text(name);
  const auto file = NamedObjectFile(name, ".mutex", roots, error);
  if (!file) {
    Log(LogLevel::kWarning, "named mutex " + text + " unavailable: " + error);
    return nullptr;
  }
  const int fd = ::open(file->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + file->string() + ": " + ErrnoText(errno);
    Log(LogLevel::kWarning, "named mutex " + text + " unavailable: " + error);
    return nullptr;
  }
  // Whoever holds byte 1 alone made the mutex; it then shares it with
  // later opens (turning a write lock into a read lock is atomic).
  const bool created = LockByte(fd, F_WRLCK, kPresenceByte, false) == 0;
  // A mark left by an owner of an earlier life of the name means nothing.
  if (created && ::ftruncate(fd, 0) != 0)
    Log(LogLevel::kWarning, "named mutex " + text + ": cannot clear it: " + ErrnoText(errno));
  if (const int lockError = LockByte(fd, F_RDLCK, kPresenceByte, true); lockError != 0) {
    error = "cannot lock " + file->string() + ": " + ErrnoText(lockError);
    Log(LogLevel::kWarning, "named mutex " + text + " unavailable: " + error);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LockFileSharedMutex>(fd, created, text);
}

}  // namespace korvane::platform
