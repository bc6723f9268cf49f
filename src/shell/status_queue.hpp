// The status queue: codes pushed from any thread, shown one at a time on
// the user-interface thread, each holding the next one back by its delay.
// Showing a status means a status-bar text, a tray icon, popups by the
// operator's policy and beeps; a StatusDisplay does that for the desktop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

enum class TrayIcon { kNormal, kWarning, kError };
enum class PopupKind { kInformation, kWarning, kError };

class StatusDisplay {
 public:
  virtual ~StatusDisplay() = default;
  virtual void SetStatusText(std::u16string_view text) = 0;
  virtual void SetTrayIcon(TrayIcon icon) = 0;
  virtual void HidePopup(PopupKind popup) = 0;
  // Appears in `appearMs`, stays `stayMs`, disappears in `disappearMs`.
  virtual void ShowPopup(PopupKind popup, std::u16string_view text, int appearMs, int stayMs,
                         int disappearMs) = 0;
  virtual void Beep(int frequency, int durationMs) = 0;
  // A status's `count` beeps: by default high tones parted by low ones,
  // each through Beep.
  virtual void Beeps(int count);
};

class StatusQueue {
 public:
  // From any thread; `code` is a StatusCode.
  void PushStatus(std::int32_t code, std::int32_t delay);

  // One display step at tick `now`: the front status, if there is one and
  // its time has come, is shown and returned. `showpopup` is the popup
  // policy (0 never, 1 warnings only, 2 always), `comport` the port name of
  // the "Device Connected!" popup.
  std::optional<std::int32_t> DisplayStep(std::int32_t now, std::int32_t showpopup,
                                          std::u16string_view comport, StatusDisplay& display);

  // Lets the next status show at the next step whatever delay the last one
  // asked for: for leaving, when nobody waits any more.
  void ReleaseHold();

  // Waits, at most `limit`, until a step could show something: a status is
  // queued and due, or Wake was called.
  void WaitForStatus(std::int32_t now, std::chrono::milliseconds limit);
  void Wake();
  bool Empty() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  std::deque<std::int32_t> codes_;
  std::deque<std::int32_t> delays_;
  // The last status shown with a delay holds the next one back until more
  // than `milliseconds` have passed since it was shown.
  struct Hold {
    std::int32_t since;
    std::int32_t milliseconds;
  };
  std::int64_t Elapsed(std::int32_t now) const;
  bool HeldBack(std::int32_t now) const;
  std::optional<Hold> hold_;
};

// A display that shows nothing, for hosts without a desktop.
class NoStatusDisplay : public StatusDisplay {
 public:
  void SetStatusText(std::u16string_view) override {}
  void SetTrayIcon(TrayIcon) override {}
  void HidePopup(PopupKind) override {}
  void ShowPopup(PopupKind, std::u16string_view, int, int, int) override {}
  void Beep(int, int) override {}
};

}  // namespace korvane
