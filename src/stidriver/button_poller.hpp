// The body of the polling thread: a gate that yields to any other user of
// the scanner, then one poll step that turns a button press into the
// device's still-image event. Each device object's thread has its own
// poller; the status-refresh countdown is shared by all of a process.
#pragma once

#include <array>
#include <atomic>
#include <chrono>

#include "platform/common/event.hpp"
#include "platform/common/named_mutex.hpp"
#include "stidriver/device_configuration.hpp"
#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver {

inline constexpr std::size_t kGateSlots = 5;
using GateMutexes = std::array<platform::SharedNamedMutex*, kGateSlots>;

// What the poller needs of its device object.
class PollHost {
 public:
  virtual IStiUSD& Device() = 0;
  virtual bool DeviceOpen() const = 0;
  // Under the object's critical section.
  virtual void SetPendingEvent(const GUID& event) = 0;
  // Signals the notification handle the service set.
  virtual void SignalNotification() = 0;

 protected:
  ~PollHost() = default;
};

// The countdown every poller of the process shares.
std::atomic<int>& ProcessStatusCountdown();

class ButtonPoller {
 public:
  // `stop` is an auto-reset event: the poller remembers having seen it.
  ButtonPoller(PollHost& host, const DeviceConfiguration& config, const GateMutexes& gate,
               platform::Event& stop, std::atomic<int>& countdown = ProcessStatusCountdown())
      : host_(host), config_(config), gate_(gate), stop_(stop), countdown_(countdown) {}

  // Waits at every gate slot that another thread owns (refreshing the
  // device state after such a wait), then pauses; false when it saw the
  // stop signal, true when a poll step is due.
  bool Gate();
  void PollStep();
  // Gate and step until stopped; returns at once if the device is not open.
  void Run();

  static constexpr std::chrono::milliseconds kSlotWait{500};
  static constexpr std::chrono::milliseconds kStepPause{500};

 private:
  bool StopSeen();
  // Waits `time` unless the stop signal comes first; true when it came.
  bool Pause(std::chrono::milliseconds time);

  PollHost& host_;
  const DeviceConfiguration& config_;
  const GateMutexes& gate_;
  platform::Event& stop_;
  std::atomic<int>& countdown_;
  bool stopped_ = false;
};

}  // namespace korvane::stidriver
