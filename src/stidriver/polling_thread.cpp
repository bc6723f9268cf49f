/*
 * Starts and joins the driver's threads; a PollingThread names its thread and runs a ButtonPoller
 * until its stop signal is set.
 */
#include "stidriver/polling_thread.hpp"

#include <system_error>

#include "platform/common/log.hpp"
#include "platform/common/thread_name.hpp"

namespace korvane::stidriver {

OSThread::~OSThread() {
  Join();
}

bool OSThread::Start() {
  try {
    thread_ = std::thread([this] {
      Run();
      // Set after Run returns, so StartPolling can tell an ended thread from a running one.
      finished_ = true;
    });
  } catch (const std::system_error& error) {
    platform::Log(platform::LogLevel::kError,
                  std::string("cannot start the polling thread: ") + error.what());
    return false;
  }
  return true;
}

void OSThread::Join() {
  // Skips a self-join, which std::thread::join rejects with an exception.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

PollingThread::~PollingThread() {
  // The thread runs this object's Run: it must end before the object does.
  RequestStop();
  Join();
}

void PollingThread::Run() {
  platform::NameThisThread(kPollingThreadName);
  ButtonPoller(device_, config_, gate_, stop_).Run();
}

}  // namespace korvane::stidriver
