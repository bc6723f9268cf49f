/*
 * Watches the scanner's buttons on a device object's thread and signals the still-image service
 * when one is pressed. Run alternates Gate and PollStep. Gate takes and at once releases each
 * opened slot mutex, which waits out other users; after such a wait it refreshes the device, then
 * pauses. PollStep reads the buttons, maps them to an event GUID, hands it to the host and signals
 * the notification. The stop event auto-resets, so its sighting is latched in stopped_.
 */
#include "stidriver/button_poller.hpp"

#include "platform/common/log.hpp"
#include "stidriver/scanner_exchanges.hpp"

namespace korvane::stidriver {

using platform::Failed;
using platform::Log;
using platform::LogLevel;
using platform::MutexWait;

std::atomic<int>& ProcessStatusCountdown() {
  // One counter for the whole process; starting at 0 makes the first step clear the status.
  static std::atomic<int> countdown{0};
  return countdown;
}

bool ButtonPoller::StopSeen() {
  // Poll consumes the auto-reset signal, so without the latch a later check would miss it.
  if (!stopped_) stopped_ = stop_.Poll();
  return stopped_;
}

bool ButtonPoller::Pause(std::chrono::milliseconds time) {
  if (!stopped_) stopped_ = stop_.WaitFor(time);
  return stopped_;
}

bool ButtonPoller::Gate() {
  bool waited = false;
  for (std::size_t slot = 0; slot < gate_.size(); ++slot) {
    platform::SharedNamedMutex* mutex = gate_[slot];
    if (mutex == nullptr) continue;  // never opened
    for (bool logged = false;;) {
      const MutexWait result = mutex->Wait(kSlotWait);
      // The mutex is only a gate: holding it for a moment proves nobody else has it now.
      if (result == MutexWait::kAcquired || result == MutexWait::kAbandoned) {
        mutex->Release();
        break;
      }
      // A failed wait skips the slot rather than stopping polling.
      if (result == MutexWait::kFailed) break;
      if (StopSeen()) return false;
      waited = true;
      if (!logged) {
        Log(LogLevel::kInfo, "button polling waits: the scanner is in use elsewhere (poll slot " +
                                 std::to_string(slot) + ")");
        logged = true;
      }
    }
  }
  if (waited) {
    // Whoever had the scanner may have left it in any state.
    bool condition = false;
    std::uint8_t buttons = 0;
    ClearStatus(host_.Device(), config_.remoteWakeup, condition);
    ReadButtons(host_.Device(), config_.polling, buttons);
  }
  if (Pause(kStepPause)) return false;
  return !StopSeen();
}

void ButtonPoller::PollStep() {
  bool condition = false;
  // fetch_sub returns the old value: with a single poller, steps 1, 22, 43 and so on clear the
  // status.
  if (countdown_.fetch_sub(1) == 0) {
    countdown_ = 20;
    ClearStatus(host_.Device(), config_.remoteWakeup, condition);
  }
  std::uint8_t buttons = 0;
  if (Failed(ReadButtons(host_.Device(), config_.polling, buttons)) || condition) return;
  const GUID event = LookupEvent(config_.events, buttons);
  host_.SetPendingEvent(event);
  // GUID_NULL is stored too, replacing any earlier pending event with none.
  if (event == GUID_NULL) return;
  if (const HRESULT hr = ClearStatus(host_.Device(), config_.remoteWakeup, condition);
      !Failed(hr) && !condition) {
    Log(LogLevel::kInfo, "scanner button pressed: signalling event " + platform::ToString(event));
    host_.SignalNotification();
    // A stop during the debounce pause ends the step without reading the buttons again.
    if (Pause(std::chrono::milliseconds(config_.debounceMs))) return;
  }
  ReadButtons(host_.Device(), config_.polling, buttons);
}

void ButtonPoller::Run() {
  if (!host_.DeviceOpen()) return;
  while (Gate())
    PollStep();
}

}  // namespace korvane::stidriver
