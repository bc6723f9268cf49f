// The operator's request to stop a running program: Ctrl+C in its terminal
// (SIGINT) or SIGTERM from whoever manages it. While an InterruptWatch
// lives, an interrupt no longer ends the process where it stands: the watch
// takes it on a thread of its own and tells its owner, who then ends the
// work in order (a document finished, a keyboard put back).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace korvane::platform {

class InterruptWatch {
 public:
  // Interrupts end the process again, as before the watch.
  virtual ~InterruptWatch() = default;

  // True once an interrupt has come, already while the owner is told.
  virtual bool Interrupted() const = 0;
  // Waits until an interrupt has come and the owner has been told, at most
  // `limit`; true when both have happened.
  virtual bool WaitForInterrupt(std::chrono::milliseconds limit) = 0;
};

// Starts watching. `onInterrupt` (may be empty) runs on the watch's own
// thread when the first interrupt comes; later ones are taken and only
// logged, since the work is already stopping. One watch at a time: null
// while another one lives, or when the system refuses (the reason is
// logged).
std::unique_ptr<InterruptWatch> WatchInterrupts(std::function<void()> onInterrupt);

// Writing into a pipe whose reader has gone (`korvane-cli listen | head`)
// fails with an error (EPIPE) from then on, instead of ending the process
// in the middle of its work; the writer notices and stops in order.
void IgnoreBrokenPipes();

}  // namespace korvane::platform
