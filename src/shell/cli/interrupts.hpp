// SIGINT and SIGTERM taken by the platform's interrupt watch while an object
// of this class lives, so that work can end in an orderly way (a typing run
// puts the keyboard back) instead of dying where it stands.
#pragma once

#include <functional>
#include <memory>

#include "platform/common/interrupts.hpp"

namespace korvane::cli {

class InterruptWaiter {
 public:
  // `onInterrupt` runs on the watch's thread, at most once. Should the
  // interrupts not be taken (the log says why), they end the process as
  // before.
  explicit InterruptWaiter(std::function<void()> onInterrupt)
      : watch_(platform::WatchInterrupts(std::move(onInterrupt))) {}

  bool Interrupted() const { return watch_ && watch_->Interrupted(); }

 private:
  std::unique_ptr<platform::InterruptWatch> watch_;
};

}  // namespace korvane::cli
