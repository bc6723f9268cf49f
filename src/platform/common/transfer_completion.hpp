// The completion of one device transfer, shared between the thread that
// completes it and the one that waits for it; only the first completion
// counts.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/common/device_file.hpp"

namespace korvane::platform {

class TransferCompletion {
 public:
  // False when it had completed already.
  bool Complete(DeviceReply reply) {
    {
      std::lock_guard lock(mutex_);
      if (done_) return false;
      reply_ = std::move(reply);
      done_ = true;
    }
    completed_.notify_all();
    return true;
  }
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return completed_.wait_for(lock, timeout, [this] { return done_; });
  }
  bool Done() {
    std::lock_guard lock(mutex_);
    return done_;
  }
  DeviceReply Result() {
    std::lock_guard lock(mutex_);
    return reply_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable completed_;
  bool done_ = false;
  DeviceReply reply_;
};

}  // namespace korvane::platform
