/*
 * A flag guarded by a mutex, with a condition variable that wakes every waiter when the flag is
 * set.
 */
#include "platform/common/stop_signal.hpp"

namespace korvane::platform {

void StopSignal::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  changed_.notify_all();
}

bool StopSignal::Requested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

bool StopSignal::WaitFor(std::chrono::milliseconds time) const {
  std::unique_lock lock(mutex_);
  // Returns true at once when a stop was already requested, and goes back to waiting after
  // spurious wakeups.
  return changed_.wait_for(lock, time, [this] { return requested_; });
}

}  // namespace korvane::platform
