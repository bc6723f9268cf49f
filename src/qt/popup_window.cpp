#include "qt/popup_window.hpp"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "qt/popup_text.hpp"

namespace korvane::qt {
namespace {

QRect ToQRect(const desktop::Rect& r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

QFont ToQFont(const desktop::NotifierFont& font) {
  QFont result(QString::fromStdU16String(font.name));
  if (font.size > 0) result.setPointSizeF(font.size / 10.0);
  result.setBold(font.bold);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strikeOut);
  return result;
}

}  // namespace

PopupWindow::PopupWindow(const QString& objectName)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint) {
  setObjectName(objectName);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11NetWmWindowTypeNotification);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  for (int id : {desktop::CTaskbarNotifier::kAppearing, desktop::CTaskbarNotifier::kWaiting,
                 desktop::CTaskbarNotifier::kDisappearing}) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer%1").arg(id));
    // Slide steps are a few milliseconds apart: a coarse timer would jitter.
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id] {
      if (notifier_ != nullptr) notifier_->OnTimer(id);
    });
    timers_[id] = timer;
  }
}

bool PopupWindow::TimerRunning(int id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

void PopupWindow::SetSkin(const desktop::SkinImage& skin) {
  QImage image(skin.width, skin.height, QImage::Format_RGB32);
  for (int y = 0; y < skin.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < skin.width; ++x)
      row[x] = 0xFF000000u | skin.At(x, y);
  }
  skin_ = image;
  update();
}

void PopupWindow::SetShape(const std::vector<desktop::Rect>& region) {
  QRegion shape;
  for (const desktop::Rect& r : region)
    shape += ToQRect(r);
  shape_ = shape;
  shaped_ = true;
  ApplyShape();
}

void PopupWindow::Place(const desktop::Rect& window, const desktop::Rect& visible) {
  visible_ = QRegion(ToQRect(visible));
  if (!window.Empty()) setGeometry(ToQRect(window));
  ApplyShape();
}

void PopupWindow::ShowWindow() {
  wanted_ = true;
  ApplyShape();
}

void PopupWindow::HideWindow() {
  wanted_ = false;
  hide();
}

// The window shows only what its skin keeps and what stands out of the
// taskbar; while nothing of it would show, it is not mapped at all (an empty
// mask would show the whole window). Placement and stacking are ours alone:
// the window bypasses the window manager, which could otherwise keep it
// inside the work area or give it the focus.
void PopupWindow::ApplyShape() {
  const QRegion mask = shaped_ ? shape_.intersected(visible_) : visible_;
  if (!wanted_ || mask.isEmpty()) {
    hide();
    return;
  }
  setMask(mask);
  if (!isVisible()) show();
  // The window manager does not stack this window, so it goes on top at every
  // step: a window opened meanwhile must not hide the slide.
  raise();
}

void PopupWindow::StartTimer(int id, int periodMs) {
  // A zero period would spin; the shortest step is one millisecond.
  timers_.at(id)->start(std::max(periodMs, 1));
}

void PopupWindow::StopTimer(int id) {
  timers_.at(id)->stop();
}

void PopupWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, skin_);
  if (notifier_ == nullptr) return;
  const desktop::Rgb colour = notifier_->TextColor();
  painter.setPen(QColor(colour.red, colour.green, colour.blue));
  painter.setFont(ToQFont(notifier_->Font()));
  DrawPopupText(painter, ToQRect(notifier_->TextRect()),
                QString::fromStdU16String(notifier_->Text()));
}

void PopupWindow::enterEvent(QEnterEvent*) {
  if (notifier_ != nullptr) notifier_->OnMouseHover();
}

void PopupWindow::leaveEvent(QEvent*) {
  if (notifier_ != nullptr) notifier_->OnMouseLeave();
}

void PopupWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && notifier_ != nullptr) notifier_->OnLeftButtonUp();
}

}  // namespace korvane::qt
