// Interrupts on Windows: Ctrl+C and Ctrl+Break of the console. The system
// calls the console handler on a thread of its own, which does the work
// that a signal handler could not: it tells the watch's owner.
#include "platform/common/interrupts.hpp"

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/common/log.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

class Win32InterruptWatch;
std::mutex g_watchMutex;
Win32InterruptWatch* g_watch = nullptr;

class Win32InterruptWatch final : public InterruptWatch {
 public:
  explicit Win32InterruptWatch(std::function<void()> onInterrupt)
      : onInterrupt_(std::move(onInterrupt)) {}

  bool Interrupted() const override { return interrupted_; }

  bool WaitForInterrupt(std::chrono::milliseconds limit) override {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return told_; });
  }

  // On the system's handler thread.
  void Take(DWORD event) {
    const char* name = event == CTRL_C_EVENT ? "Ctrl+C" : "Ctrl+Break";
    if (interrupted_.exchange(true)) {
      Log(LogLevel::kInfo, std::string(name) + " again: the work is already stopping");
      return;
    }
    if (onInterrupt_) onInterrupt_();
    {
      std::lock_guard lock(mutex_);
      told_ = true;
    }
    changed_.notify_all();
  }

  ~Win32InterruptWatch() override;

 private:
  std::function<void()> onInterrupt_;
  std::atomic<bool> interrupted_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool told_ = false;
};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  std::lock_guard lock(g_watchMutex);
  if (g_watch == nullptr) return FALSE;  // the default: the process ends
  g_watch->Take(event);
  return TRUE;
}

Win32InterruptWatch::~Win32InterruptWatch() {
  std::lock_guard lock(g_watchMutex);
  if (g_watch != this) return;  // never the watch (another one lived)
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  g_watch = nullptr;
}

}  // namespace

std::unique_ptr<InterruptWatch> WatchInterrupts(std::function<void()> onInterrupt) {
  auto watch = std::make_unique<Win32InterruptWatch>(std::move(onInterrupt));
  {
    std::lock_guard lock(g_watchMutex);
    if (g_watch != nullptr) return nullptr;
    g_watch = watch.get();
  }
  if (!SetConsoleCtrlHandler(OnConsoleEvent, TRUE)) {
    Log(LogLevel::kError, "cannot take interrupts: " + WindowsErrorText(GetLastError()));
    return nullptr;  // its destructor gives the place back
  }
  return watch;
}

// A pipe whose reader has gone fails the write (ERROR_NO_DATA) on Windows
// anyway; there is no signal to ignore.
void IgnoreBrokenPipes() {}

}  // namespace korvane::platform
