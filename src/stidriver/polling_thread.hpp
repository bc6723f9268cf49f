// The driver's threads: an OSThread runs its Run on a thread of its own
// that is joined when the object ends; a PollingThread runs the button
// poller of one device object until its stop signal is set.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/common/event.hpp"
#include "stidriver/button_poller.hpp"

namespace korvane::stidriver {

inline constexpr char kPollingThreadName[] = "quenbry-poll";

class OSObject {
 public:
  virtual ~OSObject() = default;
};

class OSThread : public OSObject {
 public:
  ~OSThread() override;
  virtual void Run() = 0;

  // False when the thread could not be started.
  bool Start();
  // Waits for the thread to end.
  void Join();
  bool Finished() const { return finished_; }

 private:
  std::thread thread_;
  std::atomic<bool> finished_{false};
};

class PollingThread final : public OSThread {
 public:
  // The thread owns its stop signal; the configuration and the gate belong
  // to the device object, which joins the thread before they go.
  PollingThread(PollHost& device, const DeviceConfiguration& config, const GateMutexes& gate)
      : device_(device), config_(config), gate_(gate) {}
  ~PollingThread() override;

  // Asks the thread to end; Join then waits for it.
  void RequestStop() { stop_.Set(); }

  void Run() override;

 private:
  PollHost& device_;
  const DeviceConfiguration& config_;
  const GateMutexes& gate_;
  platform::Event stop_{platform::Event::Reset::kAuto};
};

}  // namespace korvane::stidriver
