// A status display that draws nothing and remembers what one display step
// showed: the status-bar text, the popup shown, the beeps. For hosts that
// report statuses instead of drawing them (korvane-cli listen).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "shell/status_queue.hpp"

namespace korvane {

struct ShownPopup {
  PopupKind kind;
  std::u16string text;
  int stayMs;
};

struct ShownStatus {
  std::u16string text;
  int beeps = 0;
  // Only when a popup showed, as the popup policy allows.
  std::optional<ShownPopup> popup;
};

class StatusRecorder : public StatusDisplay {
 public:
  // What was shown since the last Take (one display step's worth).
  ShownStatus Take() { return std::exchange(shown_, {}); }

  void SetStatusText(std::u16string_view text) override { shown_.text = text; }
  void SetTrayIcon(TrayIcon) override {}
  void HidePopup(PopupKind popup) override {
    if (shown_.popup && shown_.popup->kind == popup) shown_.popup.reset();
  }
  void ShowPopup(PopupKind popup, std::u16string_view text, int, int stayMs, int) override {
    shown_.popup = ShownPopup{popup, std::u16string(text), stayMs};
  }
  void Beep(int, int) override {}
  void Beeps(int count) override { shown_.beeps += count; }

 private:
  ShownStatus shown_;
};

}  // namespace korvane
