// The window of one popup notifier: frameless, above every other window,
// never taking the focus, shaped by its skin. It draws what its notifier
// says and hands it the mouse and the timers.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <map>

#include "desktop/taskbar_notifier.hpp"

class QTimer;

namespace korvane::qt {

class PopupWindow : public QWidget, public desktop::NotifierView {
  Q_OBJECT

 public:
  explicit PopupWindow(const QString& objectName);

  // The notifier this window forwards to; nullptr detaches it.
  void Attach(desktop::CTaskbarNotifier* notifier) { notifier_ = notifier; }
  bool TimerRunning(int id) const;

  void SetSkin(const desktop::SkinImage& skin) override;
  void SetShape(const std::vector<desktop::Rect>& region) override;
  void Place(const desktop::Rect& window, const desktop::Rect& visible) override;
  void ShowWindow() override;
  void HideWindow() override;
  void Redraw() override { update(); }
  void StartTimer(int id, int periodMs) override;
  void StopTimer(int id) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyShape();

  desktop::CTaskbarNotifier* notifier_ = nullptr;
  QImage skin_;
  QRegion shape_;
  bool shaped_ = false;
  QRegion visible_;
  bool wanted_ = false;
  std::map<int, QTimer*> timers_;
};

}  // namespace korvane::qt
