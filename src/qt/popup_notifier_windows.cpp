/*
 * Builds the main window's three popups. It creates one named window per kind and paints a skin
 * for each. The windows, skins and primary screen go to a TaskbarPopups object, and each window is
 * then attached to that kind's notifier so its events reach the logic. Show and hide calls are
 * passed to TaskbarPopups unchanged.
 */
#include "qt/popup_notifier_windows.hpp"

#include "qt/popup_skins.hpp"

namespace korvane::qt {

using desktop::PopupKind;

PopupNotifierWindows::PopupNotifierWindows() {
  windows_ = {std::make_unique<PopupWindow>(QStringLiteral("informationPopup")),
              std::make_unique<PopupWindow>(QStringLiteral("warningPopup")),
              std::make_unique<PopupWindow>(QStringLiteral("errorPopup"))};
  std::array<desktop::PopupParts, 3> parts;
  for (PopupKind kind : {PopupKind::kInformation, PopupKind::kWarning, PopupKind::kError}) {
    // The kind's numeric value indexes both `parts` and `windows_`, so the enum order must match
    // the window order above.
    const auto i = static_cast<std::size_t>(kind);
    parts[i] = {windows_[i].get(), ToSkinImage(PaintPopupSkin(kind))};
  }
  // `screen_` is declared before `popups_`, so it is constructed before and destroyed after the
  // object that holds a reference to it.
  popups_ = std::make_unique<desktop::TaskbarPopups>(screen_, parts);
  for (PopupKind kind : {PopupKind::kInformation, PopupKind::kWarning, PopupKind::kError}) {
    // Attaching happens only once `popups_` exists, since the notifiers live inside it.
    Window(kind).Attach(&popups_->Notifier(kind));
  }
}

// No window event may reach a notifier that is gone.
PopupNotifierWindows::~PopupNotifierWindows() {
  for (auto& window : windows_)
    window->Attach(nullptr);
  popups_.reset();
}

void PopupNotifierWindows::ShowPopup(PopupKind kind, std::u16string_view text, int appearMs,
                                     int stayMs, int disappearMs) {
  popups_->ShowPopup(kind, text, appearMs, stayMs, disappearMs);
}

void PopupNotifierWindows::HidePopup(PopupKind kind) {
  popups_->HidePopup(kind);
}

void PopupNotifierWindows::HideAllPopups() {
  popups_->HideAllPopups();
}

PopupWindow& PopupNotifierWindows::Window(PopupKind kind) {
  return *windows_[static_cast<std::size_t>(kind)];
}

desktop::CTaskbarNotifier& PopupNotifierWindows::Notifier(PopupKind kind) {
  return popups_->Notifier(kind);
}

}  // namespace korvane::qt
