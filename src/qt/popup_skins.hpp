// The pictures of the three popups, painted here: a rounded card with a
// coloured band and a symbol for information, warning or error, on magenta
// where the window is cut out.
#pragma once

#include <QImage>

#include "desktop/notifier_view.hpp"
#include "desktop/popup_notifiers.hpp"

namespace korvane::qt {

inline constexpr int kSkinWidth = 204;
inline constexpr int kSkinHeight = 118;

QImage PaintPopupSkin(desktop::PopupKind kind);
desktop::SkinImage ToSkinImage(const QImage& image);

}  // namespace korvane::qt
