// Interrupts through a self-pipe: the signal handler only writes the
// signal's number into a pipe, and the watch's thread reads it and does the
// rest outside the signal's context. The handler is installed for the whole
// process, so it does not matter which thread the system picks, nor which
// threads were started before the watch.
#include "platform/common/interrupts.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM};
constexpr char kQuit = 0;  // no signal has the number 0

// The pipe's write end while a watch lives, else -1.
std::atomic<int> g_wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free fd");

extern "C" void OnInterruptSignal(int signal) {
  const int saved = errno;
  const int fd = g_wakeFd.load();
  const char number = static_cast<char>(signal);
  if (fd >= 0) {
    // The pipe does not block: when it is full, a wake-up is waiting anyway.
    const ssize_t written = write(fd, &number, 1);
    static_cast<void>(written);
  }
  errno = saved;
}

const char* SignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

class PosixInterruptWatch final : public InterruptWatch {
 public:
  PosixInterruptWatch(int readFd, int writeFd, std::function<void()> onInterrupt)
      : readFd_(readFd), writeFd_(writeFd), onInterrupt_(std::move(onInterrupt)) {}

  // Installs the handlers and starts the thread; false when the system
  // refuses a handler (the previous ones are back then).
  bool Start() {
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls of the other threads go on by themselves.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kInterrupts); ++i) {
      if (sigaction(kInterrupts[i], &action, &previous_[i]) != 0) {
        Log(LogLevel::kError, std::string("cannot take interrupts: ") + ErrnoText(errno));
        for (size_t k = 0; k < i; ++k)
          sigaction(kInterrupts[k], &previous_[k], nullptr);
        return false;
      }
    }
    installed_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  ~PosixInterruptWatch() override {
    if (installed_) {
      for (size_t i = 0; i < std::size(kInterrupts); ++i)
        sigaction(kInterrupts[i], &previous_[i], nullptr);
    }
    g_wakeFd = -1;
    if (thread_.joinable()) {
      finished_ = true;
      // A full pipe wakes the thread just as well.
      [[maybe_unused]] const ssize_t written = write(writeFd_, &kQuit, 1);
      thread_.join();
    }
    close(readFd_);
    close(writeFd_);
  }

  bool Interrupted() const override { return interrupted_; }

  bool WaitForInterrupt(std::chrono::milliseconds limit) override {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return told_; });
  }

 private:
  void Run() {
    while (!finished_) {
      pollfd wait{readFd_, POLLIN, 0};
      if (poll(&wait, 1, -1) < 0) {
        if (errno == EINTR) continue;
        Log(LogLevel::kError, std::string("cannot wait for interrupts: ") + ErrnoText(errno));
        return;
      }
      char numbers[64];
      const ssize_t count = read(readFd_, numbers, sizeof numbers);
      for (ssize_t i = 0; i < count && !finished_; ++i) {
        if (numbers[i] != kQuit) Take(numbers[i]);
      }
    }
  }

  // On the watch's thread only.
  void Take(int signal) {
    if (interrupted_) {
      Log(LogLevel::kInfo,
          std::string(SignalName(signal)) + " again: the work is already stopping");
      return;
    }
    interrupted_ = true;
    if (onInterrupt_) onInterrupt_();
    {
      std::lock_guard lock(mutex_);
      told_ = true;
    }
    changed_.notify_all();
  }

  const int readFd_;
  const int writeFd_;
  std::function<void()> onInterrupt_;
  struct sigaction previous_[std::size(kInterrupts)]{};
  bool installed_ = false;
  std::atomic<bool> finished_{false};
  std::atomic<bool> interrupted_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool told_ = false;  // the owner has been told
  std::thread thread_;
};

}  // namespace

std::unique_ptr<InterruptWatch> WatchInterrupts(std::function<void()> onInterrupt) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    Log(LogLevel::kError, std::string("cannot take interrupts: ") + ErrnoText(errno));
    return nullptr;
  }
  if (int none = -1; !g_wakeFd.compare_exchange_strong(none, fds[1])) {
    Log(LogLevel::kError, "interrupts are already watched");
    close(fds[0]);
    close(fds[1]);
    return nullptr;
  }
  auto watch = std::make_unique<PosixInterruptWatch>(fds[0], fds[1], std::move(onInterrupt));
  if (!watch->Start()) return nullptr;
  return watch;
}

void IgnoreBrokenPipes() {
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace korvane::platform
