// A request to stop, set once from any thread (a signal-waiting thread, a
// window's close): work that waits ends its waits early and stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvane::platform {

class StopSignal {
 public:
  void Request();
  bool Requested() const;
  // Waits the given time, or less when a stop is requested meanwhile;
  // true when it was.
  bool WaitFor(std::chrono::milliseconds time) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool requested_ = false;
};

}  // namespace korvane::platform
