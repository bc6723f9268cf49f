// The main window's three popups: information, warning and error, each a
// CTaskbarNotifier on its own skin, set up alike. A click on any of them
// hides all three.
#pragma once

#include <array>
#include <memory>

#include "desktop/popup_notifiers.hpp"
#include "desktop/taskbar_notifier.hpp"

namespace korvane::desktop {

struct PopupParts {
  NotifierView* view = nullptr;
  SkinImage skin;
};

class TaskbarPopups : public PopupNotifiers, private NotifierOwner {
 public:
  // Pixels moved per slide tick.
  static constexpr int kStep = 10;

  // `parts` in the order of PopupKind: information, warning, error.
  TaskbarPopups(const NotifierScreen& screen, const std::array<PopupParts, 3>& parts);

  void ShowPopup(PopupKind kind, std::u16string_view text, int appearMs, int stayMs,
                 int disappearMs) override;
  void HidePopup(PopupKind kind) override;
  void HideAllPopups() override;

  CTaskbarNotifier& Notifier(PopupKind kind);

 private:
  void OnNotifierClicked() override { HideAllPopups(); }

  std::array<std::unique_ptr<CTaskbarNotifier>, 3> notifiers_;
};

}  // namespace korvane::desktop
