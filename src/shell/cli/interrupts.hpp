// SIGINT and SIGTERM taken by a thread of their own while an object of this
// class lives, so that work can end in an orderly way (a typing run puts
// the keyboard back) instead of dying where it stands. Create it before any
// other thread, so that they all inherit the blocked signals.
#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace korvane::cli {

class InterruptWaiter {
 public:
  // `onInterrupt` runs on the waiting thread, at most once.
  explicit InterruptWaiter(std::function<void()> onInterrupt);
  ~InterruptWaiter();
  InterruptWaiter(const InterruptWaiter&) = delete;
  InterruptWaiter& operator=(const InterruptWaiter&) = delete;

  bool Interrupted() const { return interrupted_; }

 private:
  sigset_t signals_;
  sigset_t previous_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> interrupted_{false};
  std::thread waiter_;
};

}  // namespace korvane::cli
