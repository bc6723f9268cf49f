/*
 * Keeps the event as a flag under a mutex, with one condition variable; waiters test the flag, so
 * a Set made before a wait is not lost.
 */
#include "platform/common/event.hpp"

namespace korvane::platform {

void Event::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  if (manual_) {
    changed_.notify_all();
  } else {
    // An auto-reset Set lets only one waiter through, so waking one is enough.
    changed_.notify_one();
  }
}

void Event::Clear() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [this] { return set_; })) return false;
  if (!manual_) set_ = false;
  return true;
}

void Event::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return set_; });
  if (!manual_) set_ = false;
}

}  // namespace korvane::platform
