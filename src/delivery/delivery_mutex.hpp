// The mutex of a delivery, which knows the thread that holds it: a delivery
// on the user-interface thread (a hot key) may show a message box whose
// event loop runs the template editor's preview on that same thread, and
// try_lock on a std::mutex the caller already holds is undefined. Here it
// answers "busy".
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace korvane {

class DeliveryMutex {
 public:
  void lock() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id());
  }
  void unlock() {
    owner_.store(std::thread::id());
    mutex_.unlock();
  }
  bool try_lock() {
    if (owner_.load() == std::this_thread::get_id()) return false;
    if (!mutex_.try_lock()) return false;
    owner_.store(std::this_thread::get_id());
    return true;
  }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_;
};

}  // namespace korvane
