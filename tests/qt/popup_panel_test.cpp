// Popups on a real X desktop with a panel on each side in turn: the window
// manager takes the panel's strut out of the work area, and the popup slides
// out from under the panel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "qt/popup_notifier_windows.hpp"
#include "qt/popup_skins.hpp"
#include "window_watch.hpp"
#include "x11_strut.hpp"

namespace korvane::qt {
namespace {

using desktop::CTaskbarNotifier;
using desktop::PopupKind;

// A dock window that reserves `thickness` pixels along one screen edge.
class Panel {
 public:
  enum Edge { kLeft, kRight, kTop, kBottom };

  Panel(Edge edge, int thickness, const QRect& screen) {
    QRect at;
    // left, right, top, bottom, then the start and end of each along its edge
    std::array<long, 12> strut{};
    switch (edge) {
      case kLeft:
        at = QRect(screen.left(), screen.top(), thickness, screen.height());
        strut[0] = thickness;
        strut[5] = screen.height() - 1;
        break;
      case kRight:
        at = QRect(screen.right() + 1 - thickness, screen.top(), thickness, screen.height());
        strut[1] = thickness;
        strut[7] = screen.height() - 1;
        break;
      case kTop:
        at = QRect(screen.left(), screen.top(), screen.width(), thickness);
        strut[2] = thickness;
        strut[9] = screen.width() - 1;
        break;
      case kBottom:
        at = QRect(screen.left(), screen.bottom() + 1 - thickness, screen.width(), thickness);
        strut[3] = thickness;
        strut[11] = screen.width() - 1;
        break;
    }
    widget_.setObjectName(QStringLiteral("panel"));
    widget_.setAttribute(Qt::WA_X11NetWmWindowTypeDock);
    widget_.setGeometry(at);
    widget_.show();
    set_ = SetStrut(static_cast<unsigned long>(widget_.winId()), strut);
  }

  bool Set() const { return set_; }

 private:
  QWidget widget_;
  bool set_ = false;
};

struct PanelCase {
  const char* name;
  Panel::Edge edge;
  QRect work;      // on the 1280 x 800 test screen, with a 40-pixel panel
  QPoint fullyIn;  // where the popup stands when it has slid in
  QPoint step;     // one slide step in
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class PanelTest : public testing::TestWithParam<PanelCase> {};

TEST_P(PanelTest, SlidesOutFromUnderThePanel) {
  const PanelCase& c = GetParam();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X desktop with a window manager (tools/with-xvfb.sh)";
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen->geometry() != QRect(0, 0, 1280, 800) ||
      screen->availableGeometry() != screen->geometry()) {
    GTEST_SKIP() << "needs the 1280 x 800 screen of tools/with-xvfb.sh without panels";
  }
  {
    Panel panel(c.edge, 40, screen->geometry());
    ASSERT_TRUE(panel.Set());
    ASSERT_TRUE(WaitUntil([&] { return screen->availableGeometry() == c.work; }))
        << "the window manager did not take the panel out of the work area";

    PopupNotifierWindows popups;
    PopupWindow& window = popups.Window(PopupKind::kError);
    const CTaskbarNotifier& notifier = popups.Notifier(PopupKind::kError);
    MoveRecorder recorder(window);
    popups.ShowPopup(PopupKind::kError, u"Reading error!", 300, 200, 50);
    ASSERT_TRUE(WaitUntil([&] { return notifier.State() == CTaskbarNotifier::kWaiting; }));
    EXPECT_EQ(window.geometry(), QRect(c.fullyIn, QSize(kSkinWidth, kSkinHeight)));
    ASSERT_TRUE(WaitUntil([&] { return notifier.State() == CTaskbarNotifier::kHidden; }));

    // In from under the panel step by step, and back under it.
    const auto& seen = recorder.positions;
    ASSERT_FALSE(seen.empty());
    const auto in = std::find(seen.begin(), seen.end(), c.fullyIn);
    ASSERT_NE(in, seen.end());
    for (auto it = seen.begin() + 1; it <= in; ++it)
      EXPECT_EQ(*it - *(it - 1), c.step);
    for (auto it = in + 1; it != seen.end(); ++it)
      EXPECT_EQ(*it - *(it - 1), -c.step);
    // The first step shows only what stands out of the panel.
    const QPoint start = seen.front() - c.step;
    EXPECT_FALSE(QRect(start, QSize(kSkinWidth, kSkinHeight)).intersects(c.work));
    EXPECT_EQ(seen.back(), start);
  }
  ASSERT_TRUE(WaitUntil([&] { return screen->availableGeometry() == screen->geometry(); }));
}

INSTANTIATE_TEST_SUITE_P(
    EachEdge, PanelTest,
    testing::Values(
        // At the bottom of the work area, 21 steps of 10 from x = 40 - 204.
        PanelCase{"Left", Panel::kLeft, QRect(40, 0, 1240, 800), QPoint(46, 682), QPoint(10, 0)},
        PanelCase{"Right", Panel::kRight, QRect(0, 0, 1240, 800), QPoint(1030, 682),
                  QPoint(-10, 0)},
        PanelCase{"Top", Panel::kTop, QRect(0, 40, 1280, 760), QPoint(1076, 42), QPoint(0, 10)},
        PanelCase{"Bottom", Panel::kBottom, QRect(0, 0, 1280, 760), QPoint(1076, 640),
                  QPoint(0, -10)}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace korvane::qt
