/*
 * Turns queued status codes into what the operator sees and hears, and paces them. PushStatus
 * appends a code and its delay under the mutex and wakes waiters. DisplayStep, on the
 * user-interface thread, takes the front code only when no hold is in force, records a new hold
 * from that code's delay, then calls Show outside the lock to set text, tray icon, popups and
 * beeps through a StatusDisplay. WaitForStatus sleeps on the same condition variable until a step
 * could be due. Wake ends such a wait early, and ReleaseHold drops the hold.
 */
#include "shell/status_queue.hpp"

#include "device/status_code.hpp"

namespace korvane {
namespace {

// Popup timing for every ShowPopup: 300 ms to appear, 4 s on screen, 50 ms to vanish.
constexpr int kAppearMs = 300, kStayMs = 4000, kDisappearMs = 50;

// One row of the status table.
void Show(std::int32_t code, std::int32_t showpopup, std::u16string_view comport,
          StatusDisplay& display) {
  // Any other policy value, 0 included, skips every popup shown or hidden in the table below;
  // text, tray icon and beeps still change.
  const bool popups = showpopup == 1 || showpopup == 2;
  const auto show = [&](PopupKind kind, std::u16string_view text) {
    display.ShowPopup(kind, text, kAppearMs, kStayMs, kDisappearMs);
  };
  // A code missing from the table changes nothing on screen, yet DisplayStep still takes it off
  // the queue and returns it.
  switch (code) {
    case kStatusReady:
      display.SetTrayIcon(TrayIcon::kNormal);
      if (popups) {
        display.HidePopup(PopupKind::kInformation);
        display.HidePopup(PopupKind::kWarning);
        display.HidePopup(PopupKind::kError);
      }
      display.SetStatusText(u"Status: Ready");
      break;
    case kStatusDisconnected:
      display.SetTrayIcon(TrayIcon::kWarning);
      if (popups) {
        display.HidePopup(PopupKind::kInformation);
        display.HidePopup(PopupKind::kError);
        show(PopupKind::kWarning, u"Device Disconnected!");
      }
      display.Beeps(2);
      display.SetStatusText(u"Status: Disconnected");
      break;
    case kStatusConnected:
      display.SetTrayIcon(TrayIcon::kNormal);
      if (popups) {
        display.HidePopup(PopupKind::kWarning);
        display.HidePopup(PopupKind::kError);
        show(PopupKind::kInformation, u"Device Connected! (" + std::u16string(comport) + u")");
      }
      display.Beeps(1);
      display.SetStatusText(u"Status: Ready");
      break;
    case kStatusReadingError:
      display.SetTrayIcon(TrayIcon::kError);
      if (popups) {
        display.HidePopup(PopupKind::kInformation);
        show(PopupKind::kError, u"Reading error!");
      }
      display.Beeps(3);
      display.SetStatusText(u"Status: Reading error!");
      break;
    case kStatusPortNotOpen:
      display.SetTrayIcon(TrayIcon::kWarning);
      if (popups) {
        display.HidePopup(PopupKind::kInformation);
        show(PopupKind::kWarning, u"COM port is not open");
      }
      display.Beeps(2);
      display.SetStatusText(u"Status: COM port is not open");
      break;
    case kStatusReadOk:
      display.HidePopup(PopupKind::kInformation);  // whatever the policy
      display.Beeps(1);
      display.SetStatusText(u"Status: Ready");
      break;
    default:
      break;
  }
}

}  // namespace

// For count 3: high, low, high, low, high, that is three 4000 Hz tones of 100 ms parted by two 50
// Hz tones of 50 ms; a count below 1 is silent.
void StatusDisplay::Beeps(int count) {
  if (count < 1) return;
  Beep(4000, 100);
  for (int i = 1; i < count; ++i) {
    Beep(50, 50);
    Beep(4000, 100);
  }
}

// Tick counts wrap (after 24.8 days as signed numbers): only differences
// between them are taken, as unsigned 32-bit numbers, which stay right across
// a wrap; a due time as a sum would overflow.
std::int64_t StatusQueue::Elapsed(std::int32_t now) const {
  // Example: since = 2147483600, and now has wrapped to -2147483596; as unsigned these are
  // 2147483600 and 2147483700, so the result is 100. It is never negative.
  return static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(hold_->since);
}

bool StatusQueue::HeldBack(std::int32_t now) const {
  // Held while elapsed is at most the delay: a 1000 ms hold set at tick 5000 still blocks at 6000
  // and frees the next status at 6001.
  return hold_ && Elapsed(now) <= hold_->milliseconds;
}

void StatusQueue::PushStatus(std::int32_t code, std::int32_t delay) {
  {
    std::lock_guard lock(mutex_);
    // Both deques grow under one lock, so the front code and the front delay always belong to the
    // same status.
    delays_.push_back(delay);
    codes_.push_back(code);
  }
  changed_.notify_all();
}

std::optional<std::int32_t> StatusQueue::DisplayStep(std::int32_t now, std::int32_t showpopup,
                                                     std::u16string_view comport,
                                                     StatusDisplay& display) {
  std::int32_t code;
  {
    std::lock_guard lock(mutex_);
    if (codes_.empty()) return std::nullopt;
    // A held front status stays queued for a later step.
    if (HeldBack(now)) return std::nullopt;
    const std::int32_t delay = delays_.front();
    // A zero or negative delay leaves no hold, so the next status may show on the very next step.
    hold_ = delay > 0 ? std::optional<Hold>(Hold{now, delay}) : std::nullopt;
    code = codes_.front();
    codes_.pop_front();
    delays_.pop_front();
  }
  // Shown outside the lock: beeps and popups take their time.
  Show(code, showpopup, comport, display);
  return code;
}

void StatusQueue::WaitForStatus(std::int32_t now, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  auto wait = limit;
  if (!codes_.empty()) {
    if (!HeldBack(now)) return;
    // The +1 matches HeldBack's "more than": with a 1000 ms hold and 400 ms elapsed, the wait is
    // at most 601 ms.
    wait = std::min(wait, std::chrono::milliseconds(hold_->milliseconds - Elapsed(now) + 1));
  }
  const bool wasEmpty = codes_.empty();
  // With an empty queue, a push ends the wait; with a held status already queued, only Wake or the
  // timeout does. A Wake made before the wait ends it at once, since woken_ stays set until a wait
  // clears it.
  changed_.wait_for(lock, wait, [&] { return woken_ || (wasEmpty && !codes_.empty()); });
  woken_ = false;
}

void StatusQueue::ReleaseHold() {
  std::lock_guard lock(mutex_);
  // Queued codes stay; the next DisplayStep shows the front one whatever delay its predecessor
  // asked for.
  hold_.reset();
}

void StatusQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

bool StatusQueue::Empty() const {
  std::lock_guard lock(mutex_);
  return codes_.empty();
}

}  // namespace korvane
