// The main window's three popups on the desktop: their windows, skins and
// the screen, under the popups' own logic.
#pragma once

#include <array>
#include <memory>

#include "desktop/popup_notifiers.hpp"
#include "desktop/taskbar_popups.hpp"
#include "qt/popup_window.hpp"
#include "qt/screen_geometry.hpp"

namespace korvane::qt {

class PopupNotifierWindows : public desktop::PopupNotifiers {
 public:
  // Windows named "informationPopup", "warningPopup" and "errorPopup".
  PopupNotifierWindows();
  ~PopupNotifierWindows() override;

  void ShowPopup(desktop::PopupKind kind, std::u16string_view text, int appearMs, int stayMs,
                 int disappearMs) override;
  void HidePopup(desktop::PopupKind kind) override;
  void HideAllPopups() override;

  PopupWindow& Window(desktop::PopupKind kind);
  desktop::CTaskbarNotifier& Notifier(desktop::PopupKind kind);

 private:
  PrimaryScreen screen_;
  std::array<std::unique_ptr<PopupWindow>, 3> windows_;
  std::unique_ptr<desktop::TaskbarPopups> popups_;
};

}  // namespace korvane::qt
