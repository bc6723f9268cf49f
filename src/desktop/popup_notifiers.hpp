// The three popups (information, warning, error) as the status display
// shows and hides them.
#pragma once

#include <string_view>

#include "shell/status_queue.hpp"

namespace korvane {

class PopupNotifiers {
 public:
  virtual ~PopupNotifiers() = default;
  // Appears in `appearMs`, stays `stayMs`, disappears in `disappearMs`.
  virtual void ShowPopup(PopupKind kind, std::u16string_view text, int appearMs, int stayMs,
                         int disappearMs) = 0;
  virtual void HidePopup(PopupKind kind) = 0;
  virtual void HideAll() = 0;
};

}  // namespace korvane
