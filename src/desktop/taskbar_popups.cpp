/*
 * Builds one CTaskbarNotifier per popup kind on its own view and skin, and passes each show or
 * hide to the notifier of that kind.
 */
#include "desktop/taskbar_popups.hpp"

namespace korvane::desktop {

TaskbarPopups::TaskbarPopups(const NotifierScreen& screen, const std::array<PopupParts, 3>& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto notifier = std::make_unique<CTaskbarNotifier>(*parts[i].view, screen);
    notifier->Create(this);
    // Pure magenta pixels are cut from each skin's shape.
    notifier->SetSkin(parts[i].skin, 255, 0, 255);
    notifier->SetTextFont(u"Arial", 90, 0, 0);
    notifier->SetTextColor(Rgb{0, 0, 0}, Rgb{0, 0, 0});
    // Set after SetSkin so it follows this skin's size: 40 pixels from the top, ending 10 short of
    // the right edge and 25 short of the bottom.
    notifier->SetTextRect(Rect{0, 40, notifier->SkinWidth() - 10, notifier->SkinHeight() - 25});
    notifiers_[i] = std::move(notifier);
  }
}

CTaskbarNotifier& TaskbarPopups::Notifier(PopupKind kind) {
  // The kind's value indexes the array, in the order of parts.
  return *notifiers_[static_cast<std::size_t>(kind)];
}

void TaskbarPopups::ShowPopup(PopupKind kind, std::u16string_view text, int appearMs, int stayMs,
                              int disappearMs) {
  Notifier(kind).Show(text, appearMs, stayMs, disappearMs, kStep);
}

void TaskbarPopups::HidePopup(PopupKind kind) {
  Notifier(kind).Hide();
}

void TaskbarPopups::HideAllPopups() {
  for (auto& notifier : notifiers_)
    notifier->Hide();
}

}  // namespace korvane::desktop
