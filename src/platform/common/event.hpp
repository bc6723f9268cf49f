// An event object of one process: set by one thread, waited for by others
// with a time-out. An auto-reset event lets one waiter through per Set and
// is clear again after it; a manual-reset event stays set until Reset.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korvane::platform {

class Event {
 public:
  enum class Reset { kAuto, kManual };
  explicit Event(Reset reset, bool initiallySet = false)
      : manual_(reset == Reset::kManual), set_(initiallySet) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Clear();
  // True when it was set within `timeout` (an auto-reset event is then
  // clear again).
  bool WaitFor(std::chrono::milliseconds timeout);
  // Waits without a time-out.
  void Wait();
  // Whether it is set now, without waiting (taking it, if auto-reset).
  bool Poll() { return WaitFor(std::chrono::milliseconds(0)); }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  const bool manual_;
  bool set_;
};

}  // namespace korvane::platform
