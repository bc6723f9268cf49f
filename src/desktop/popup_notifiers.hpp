// The three popups of the main window, as the status display uses them: one
// for information, one for warnings, one for errors.
#pragma once

#include <string_view>

#include "shell/status_queue.hpp"

namespace korvane::desktop {

// The kinds the status queue asks for.
using korvane::PopupKind;

class PopupNotifiers {
 public:
  virtual ~PopupNotifiers() = default;
  // Slides the popup in within `appearMs`, keeps it `stayMs`, slides it out
  // within `disappearMs`. A popup already up takes the new text at once.
  virtual void ShowPopup(PopupKind kind, std::u16string_view text, int appearMs, int stayMs,
                         int disappearMs) = 0;
  virtual void HidePopup(PopupKind kind) = 0;
  virtual void HideAllPopups() = 0;
};

}  // namespace korvane::desktop
