// The status display on the desktop: the status text and tray icon on the
// main window's surface, popups through the popup notifiers, beeps through
// the platform's tone.
#pragma once

#include <functional>
#include <string>

#include "desktop/popup_notifiers.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "shell/status_queue.hpp"

namespace korvane {

// Where the status text and the tray icon's state show.
class StatusSurface {
 public:
  virtual ~StatusSurface() = default;
  virtual void SetStatusText(const std::u16string& text) = 0;
  virtual void SetTrayIcon(TrayIcon icon) = 0;
};

class DesktopStatusDisplay : public StatusDisplay {
 public:
  using BeepFunction = std::function<void(int frequency, int durationMs)>;
  DesktopStatusDisplay(StatusSurface& surface, desktop::PopupNotifiers& popups, BeepFunction beep)
      : surface_(surface), popups_(popups), beep_(std::move(beep)) {}

  // What the operator is told is kept in the log too.
  void SetStatusText(std::u16string_view text) override {
    platform::Log(platform::LogLevel::kInfo, "shown: " + platform::Utf16ToUtf8(text));
    surface_.SetStatusText(std::u16string(text));
  }
  void SetTrayIcon(TrayIcon icon) override { surface_.SetTrayIcon(icon); }
  void HidePopup(PopupKind popup) override { popups_.HidePopup(popup); }
  void ShowPopup(PopupKind popup, std::u16string_view text, int appearMs, int stayMs,
                 int disappearMs) override {
    platform::Log(platform::LogLevel::kInfo, "popup: " + platform::Utf16ToUtf8(text));
    popups_.ShowPopup(popup, text, appearMs, stayMs, disappearMs);
  }
  void Beep(int frequency, int durationMs) override { beep_(frequency, durationMs); }

 private:
  StatusSurface& surface_;
  desktop::PopupNotifiers& popups_;
  BeepFunction beep_;
};

}  // namespace korvane
