/*
 * Reports the primary screen's whole geometry and its available geometry as desktop rectangles, or
 * an empty rectangle while there is no primary screen.
 */
#include "qt/screen_geometry.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace korvane::qt {
namespace {

desktop::Rect FromQRect(const QRect& r) {
  // Right and bottom are one past the last pixel: a screen 1920 pixels wide at x 0 ends at 1920.
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

}  // namespace

desktop::Rect PrimaryScreen::ScreenRect() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? FromQRect(screen->geometry()) : desktop::Rect{};
}

desktop::Rect PrimaryScreen::WorkArea() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? FromQRect(screen->availableGeometry()) : desktop::Rect{};
}

}  // namespace korvane::qt
