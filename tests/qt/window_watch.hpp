// Watching real windows in tests: waiting for a condition with the event
// loop running, and the positions a window is moved to.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace korvane::qt {

// The limit only keeps a broken build from hanging the suite.
inline bool WaitUntil(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 120000);
}

// Answers the next modal dialog once it shows: `act` gets it and closes
// it. A box left open (a check in `act` failed) is closed after it.
inline void WhenModalShows(std::function<void(QWidget&)> act) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(*modal);
    if (modal->isVisible()) modal->close();
  });
  poll->start(5);
}

// Every position a window is moved to, as the window sees it.
class MoveRecorder : public QObject {
 public:
  explicit MoveRecorder(QWidget& window) { window.installEventFilter(this); }
  std::vector<QPoint> positions;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) {
      const QPoint at = static_cast<QWidget*>(watched)->pos();
      if (positions.empty() || positions.back() != at) positions.push_back(at);
    }
    return false;
  }
};

}  // namespace korvane::qt
