#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

#include "qt/popup_notifier_windows.hpp"
#include "qt/popup_skins.hpp"
#include "window_watch.hpp"

namespace korvane::qt {
namespace {

using desktop::CTaskbarNotifier;
using desktop::PopupKind;

constexpr std::array kKinds{PopupKind::kInformation, PopupKind::kWarning, PopupKind::kError};

// The work area of the test's screen, and where a popup from its bottom edge
// stands fully shown: ten-pixel steps from the edge, twelve of them for a
// skin 118 high.
struct BottomSlide {
  QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  bool fromBottom = work.width() == screen.width() &&
                    (work.height() == screen.height() || work.top() == screen.top());
  int x = work.x() + work.width() - kSkinWidth;
  int startY = work.y() + work.height();
  int inY = startY - 120;
};

TEST(PopupWindows, SlidesInFromTheBottomEdgeAndBackOut) {
  const BottomSlide slide;
  if (!slide.fromBottom) GTEST_SKIP() << "this screen has a panel on its side or at its top";
  // The operator's program, which must keep the focus.
  QWidget program;
  program.setObjectName(QStringLiteral("operatorsProgram"));
  program.setGeometry(20, 20, 200, 100);
  program.show();
  program.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&program));
  PopupNotifierWindows popups;
  PopupWindow& window = popups.Window(PopupKind::kInformation);
  const CTaskbarNotifier& notifier = popups.Notifier(PopupKind::kInformation);
  MoveRecorder recorder(window);

  popups.ShowPopup(PopupKind::kInformation, u"Device Connected! (COM3)", 300, 400, 50);
  ASSERT_TRUE(WaitUntil([&] { return notifier.State() == CTaskbarNotifier::kWaiting; }));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), QRect(slide.x, slide.inY, kSkinWidth, kSkinHeight));
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_EQ(window.windowHandle()->geometry(), window.geometry());
  // Shaped: the skin's cut-out corner is not part of the window.
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(window.mask().contains(QPoint(kSkinWidth / 2, kSkinHeight / 2)));
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    EXPECT_EQ(QApplication::activeWindow(), &program);
  }

  ASSERT_TRUE(WaitUntil([&] { return notifier.State() == CTaskbarNotifier::kHidden; }));
  EXPECT_FALSE(window.isVisible());
  // Every step the window took: up from the edge ten pixels at a time to the
  // fully shown place, then down the same way until nothing of it shows.
  std::vector<QPoint> steps;
  for (int y = slide.startY - 10; y >= slide.inY; y -= 10)
    steps.emplace_back(slide.x, y);
  for (int y = slide.inY + 10; y <= slide.startY; y += 10)
    steps.emplace_back(slide.x, y);
  EXPECT_EQ(recorder.positions, steps);
}

TEST(PopupWindows, AClickOnOnePopupHidesAllThree) {
  PopupNotifierWindows popups;
  for (PopupKind kind : kKinds)
    popups.ShowPopup(kind, u"text", 300, 60000, 50);
  ASSERT_TRUE(WaitUntil([&] {
    for (PopupKind kind : kKinds) {
      if (popups.Notifier(kind).State() != CTaskbarNotifier::kWaiting) return false;
    }
    return true;
  }));
  for (PopupKind kind : kKinds)
    ASSERT_TRUE(popups.Window(kind).isVisible());

  // The mouse over a popup changes its text's look, and leaving changes it back.
  PopupWindow& warning = popups.Window(PopupKind::kWarning);
  const QPointF inside(kSkinWidth / 2, kSkinHeight / 2);
  QEnterEvent enter(inside, warning.mapToGlobal(inside), warning.mapToGlobal(inside));
  QCoreApplication::sendEvent(&warning, &enter);
  EXPECT_TRUE(popups.Notifier(PopupKind::kWarning).Hovered());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&warning, &leave);
  EXPECT_FALSE(popups.Notifier(PopupKind::kWarning).Hovered());

  QTest::mouseClick(&popups.Window(PopupKind::kWarning), Qt::LeftButton, {},
                    QPoint(kSkinWidth / 2, kSkinHeight / 2));
  for (PopupKind kind : kKinds) {
    const PopupWindow& window = popups.Window(kind);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(popups.Notifier(kind).State(), CTaskbarNotifier::kHidden);
    for (int timer : {11, 12, 13})
      EXPECT_FALSE(window.TimerRunning(timer)) << timer;
  }
}

// Pixels darker than any part of the skins: the text.
int DarkPixels(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++dark;
    }
  }
  return dark;
}

// Saves what the screen shows of each popup, for people to look at, and
// checks it: the skin drawn, the text on it, the corners cut out.
TEST(PopupWindows, ScreenshotsOfShownPopups) {
  struct Case {
    PopupKind kind;
    const char16_t* text;
    const char* file;
  };
  const Case cases[] = {
      {PopupKind::kInformation,
       u"Device Connected! (/dev/serial/by-id/"
       u"usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0)",
       "popup-information.png"},
      {PopupKind::kWarning, u"Device Disconnected!", "popup-warning.png"},
      {PopupKind::kError, u"Reading error!", "popup-error.png"},
  };
  ASSERT_TRUE(QDir().mkpath(KORVANE_TEST_ARTIFACTS));
  PopupNotifierWindows popups;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PopupWindow& window = popups.Window(c.kind);
    popups.HideAllPopups();
    popups.ShowPopup(c.kind, c.text, 300, 60000, 50);
    ASSERT_TRUE(
        WaitUntil([&] { return popups.Notifier(c.kind).State() == CTaskbarNotifier::kWaiting; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect at = window.geometry();
    const QImage skin = PaintPopupSkin(c.kind);
    const QPoint body(kSkinWidth / 2, kSkinHeight - 12);
    const QRect textArea(0, 40, 194, 53);
    QImage shot;
    // The server shows the window some time after it is mapped and painted.
    const bool shown = WaitUntil([&] {
      shot = window.screen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
      return !shot.isNull() && shot.pixelColor(body) == skin.pixelColor(body) &&
             DarkPixels(shot, textArea) > 0;
    });
    EXPECT_TRUE(shot.save(QStringLiteral(KORVANE_TEST_ARTIFACTS "/") + c.file));
    ASSERT_TRUE(shown) << "the popup never showed its skin and text";
    EXPECT_EQ(DarkPixels(skin, textArea), 0) << "the text must come from the window";
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      // Cut out: the screen behind shows through the skin's magenta corner.
      EXPECT_NE(shot.pixelColor(0, 0), QColor(255, 0, 255));
    }
  }
}

}  // namespace
}  // namespace korvane::qt
