#include "desktop/taskbar_notifier.hpp"

#include <gtest/gtest.h>

#include "fake_notifier_window.hpp"

namespace korvane::desktop {
namespace {

constexpr int kShowTime = 300;
constexpr int kStayTime = 4000;
constexpr int kHideTime = 50;
constexpr int kStep = 10;
const Rect kWholeSkin{0, 0, 204, 118};

struct Popup {
  Popup() {
    clock.Add(window);
    window.Attach(notifier);
    notifier.SetSkin(CornerSkin(204, 118, 3), 255, 0, 255);
  }
  void Show(std::u16string_view text) {
    notifier.Show(text, kShowTime, kStayTime, kHideTime, kStep);
  }
  int Top() const { return window.LastPlacement().window.top; }

  ManualClock clock;
  FakeScreen screen;
  FakeNotifierWindow window{clock};
  CTaskbarNotifier notifier{window, screen};
};

struct Point {
  int x;
  int y;
};

struct SlideCase {
  const char* name;
  Rect screen;
  Rect work;
  int direction;
  Point start;
  int moves;  // slide ticks that move the popup; one more finds it in
  Point fullyIn;
  int showDelay;
  int hideDelay;
  Rect firstVisible;  // what shows after the first tick
};

void PrintTo(const SlideCase& c, std::ostream* os) {
  *os << c.name;
}

class SlideTest : public testing::TestWithParam<SlideCase> {};

// Slides in one step per tick from out of sight, waits, slides back the same
// way and hides: every placement, its time and what of it shows.
TEST_P(SlideTest, SlidesInFromTheTaskbarSideAndBack) {
  const SlideCase& c = GetParam();
  Popup popup;
  popup.screen.screen = c.screen;
  popup.screen.work = c.work;
  popup.Show(u"Device Connected! (COM3)");
  popup.clock.RunUntil(60000);

  EXPECT_EQ(popup.notifier.Direction(), c.direction);
  EXPECT_EQ(popup.notifier.ShowStepDelay(), c.showDelay);
  EXPECT_EQ(popup.notifier.HideStepDelay(), c.hideDelay);
  const auto& places = popup.window.Placements();
  ASSERT_EQ(places.size(), static_cast<std::size_t>(2 * c.moves + 3));
  const int dx = (c.fullyIn.x - c.start.x) / c.moves;
  const int dy = (c.fullyIn.y - c.start.y) / c.moves;
  EXPECT_EQ(std::abs(dx + dy), kStep);
  auto expectAt = [&](std::size_t i, int time, Point at) {
    EXPECT_EQ(places[i].time, time) << "placement " << i;
    EXPECT_EQ(places[i].window, (Rect{at.x, at.y, at.x + 204, at.y + 118})) << "placement " << i;
  };
  expectAt(0, 0, c.start);
  EXPECT_TRUE(places[0].visible.Empty());
  for (int k = 1; k <= c.moves; ++k) {
    expectAt(k, k * c.showDelay, Point{c.start.x + k * dx, c.start.y + k * dy});
  }
  EXPECT_EQ(places[1].visible, c.firstVisible);
  const int inAt = (c.moves + 1) * c.showDelay;
  expectAt(c.moves + 1, inAt, c.fullyIn);
  EXPECT_EQ(places[c.moves + 1].visible, kWholeSkin);
  const int outFrom = inAt + kStayTime;
  for (int k = 1; k <= c.moves; ++k) {
    expectAt(c.moves + 1 + k, outFrom + k * c.hideDelay,
             Point{c.fullyIn.x - k * dx, c.fullyIn.y - k * dy});
  }
  EXPECT_EQ(places.back().time, outFrom + (c.moves + 1) * c.hideDelay);
  EXPECT_EQ(places.back().window, Rect{});
  EXPECT_FALSE(popup.window.Shown());
  EXPECT_EQ(popup.notifier.State(), CTaskbarNotifier::kHidden);
  EXPECT_TRUE(popup.window.Timers().empty());
}

// One row per side, as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EachTaskbarSide, SlideTest,
    testing::Values(
        // 300 / (118 / 10) = 27 ms a step in, 50 / 11 = 4 ms out; it stops at
        // 920, two pixels above the 922 that would show it exactly.
        SlideCase{"Bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 14, {1716, 1040}, 12, {1716, 920}, 27, 4, {0, 0, 204, 10}},
        SlideCase{"NoTaskbar", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 14, {1716, 1080}, 12, {1716, 960}, 27, 4, {0, 0, 204, 10}},
        SlideCase{"Top", {0, 0, 1920, 1080}, {0, 40, 1920, 1080}, 11, {1716, -78}, 12, {1716, 42}, 27, 4, {0, 108, 204, 118}},
        // 300 / (204 / 10) = 15 ms, 50 / 20 = 2 ms; at the bottom of the work area.
        SlideCase{"Left", {0, 0, 1920, 1080}, {64, 0, 1920, 1080}, 12, {-140, 962}, 21, {70, 962}, 15, 2, {194, 0, 204, 118}},
        SlideCase{"Right", {0, 0, 1920, 1080}, {0, 0, 1856, 1080}, 13, {1856, 962}, 21, {1646, 962}, 15, 2, {0, 0, 10, 118}},
        SlideCase{"RightOfASecondScreen", {1920, 0, 3840, 1080}, {1920, 0, 3776, 1080}, 13, {3776, 962}, 21, {3566, 962}, 15, 2, {0, 0, 10, 118}},
        SlideCase{"BottomOfASecondScreen", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 14, {3636, 1040}, 12, {3636, 920}, 27, 4, {0, 0, 204, 10}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// Time of the first placement after `after` that moves the popup down, out
// towards a taskbar at the bottom; -1 when there is none.
int FirstMoveOut(const std::vector<FakeNotifierWindow::Placement>& places, int after) {
  for (std::size_t i = 1; i < places.size(); ++i) {
    if (places[i].time > after && !places[i].window.Empty() &&
        places[i].window.top > places[i - 1].window.top) {
      return places[i].time;
    }
  }
  return -1;
}

struct ShowAgainCase {
  const char* name;
  int at;  // when the second Show comes
  int state;
  int y;
  bool redrawn;
  int moveOutAt;
  int hiddenAt;
};

void PrintTo(const ShowAgainCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowAgainTest : public testing::TestWithParam<ShowAgainCase> {};

// Taskbar at the bottom: in at 351 ms (13 ticks of 27), the stay ends at
// 4351, then 4 ms a step out, hidden at 4403.
TEST_P(ShowAgainTest, ShowInEachStateTakesTheNewText) {
  const ShowAgainCase& c = GetParam();
  Popup popup;
  popup.Show(u"first");
  popup.clock.RunUntil(c.at);
  const int redraws = popup.window.Redraws();
  popup.Show(u"second");
  EXPECT_EQ(popup.notifier.Text(), u"second");
  EXPECT_EQ(popup.notifier.State(), c.state);
  EXPECT_EQ(popup.Top(), c.y);
  EXPECT_EQ(popup.window.Redraws() > redraws, c.redrawn);
  EXPECT_TRUE(popup.window.Shown());
  popup.clock.RunUntil(60000);
  EXPECT_EQ(FirstMoveOut(popup.window.Placements(), c.at), c.moveOutAt);
  EXPECT_EQ(popup.window.LastPlacement().time, c.hiddenAt);
  EXPECT_FALSE(popup.window.Shown());
}

INSTANTIATE_TEST_SUITE_P(EachState, ShowAgainTest,
                         testing::Values(
                             // Three ticks in: the slide goes on as it was.
                             ShowAgainCase{"Appearing", 100, 11, 1010, true, 4355, 4403},
                             // The stay begins anew.
                             ShowAgainCase{"Waiting", 2000, 12, 920, true, 6004, 6052},
                             // Two steps out: back to the fully shown 922 at once, a whole stay,
                             // then out again.
                             ShowAgainCase{"Disappearing", 4360, 13, 922, true, 8364, 8412},
                             // Slid out and hidden: it starts again from out of sight.
                             ShowAgainCase{"Hidden", 5000, 10, 1040, false, 9355, 9403}),
                         [](const auto& param) { return std::string(param.param.name); });

struct HideCase {
  const char* name;
  std::vector<int> showsAt;
  int hideAt;
};

void PrintTo(const HideCase& c, std::ostream* os) {
  *os << c.name;
}

class HideTest : public testing::TestWithParam<HideCase> {};

// Hide goes straight to hidden from every state, and nothing brings the popup
// back afterwards, whatever timer was running.
TEST_P(HideTest, HideStopsEverything) {
  const HideCase& c = GetParam();
  Popup popup;
  for (int at : c.showsAt) {
    popup.clock.RunUntil(at);
    popup.Show(u"text");
  }
  popup.clock.RunUntil(c.hideAt);
  ASSERT_TRUE(popup.window.Shown());
  popup.notifier.Hide();
  EXPECT_EQ(popup.notifier.State(), CTaskbarNotifier::kHidden);
  EXPECT_FALSE(popup.window.Shown());
  EXPECT_EQ(popup.window.LastPlacement().window, Rect{});
  EXPECT_TRUE(popup.window.Timers().empty());
  const std::size_t placed = popup.window.Placements().size();
  popup.clock.RunUntil(60000);
  EXPECT_EQ(popup.window.Placements().size(), placed);
  EXPECT_FALSE(popup.window.Shown());
}

INSTANTIATE_TEST_SUITE_P(
    EachState, HideTest,
    testing::Values(HideCase{"BeforeTheFirstTick", {0}, 10}, HideCase{"Appearing", {0}, 100},
                    HideCase{"Waiting", {0}, 2000}, HideCase{"Disappearing", {0}, 4360},
                    HideCase{"StayingAgainAfterDisappearing", {0, 4360}, 5000}),
    [](const auto& param) { return std::string(param.param.name); });

struct StepCase {
  const char* name;
  int step;
  int showTime;
  int usedStep;
  int showDelay;
  int inAt;
};

// What the caller may get wrong: a step of 0 would never arrive, one larger
// than the skin would divide by zero, a short show time gives no delay.
TEST(TaskbarNotifier, StepsOutsideTheSkinStillSlideIn) {
  const StepCase cases[] = {
      {"StepZero", 0, 300, 1, 2, 119 * 2},
      {"StepLargerThanTheSkin", 500, 300, 118, 300, 2 * 300},
      {"ShowTimeShorterThanTheSteps", 10, 5, 10, 0, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Popup popup;
    popup.notifier.Show(u"text", c.showTime, kStayTime, kHideTime, c.step);
    EXPECT_EQ(popup.notifier.Step(), c.usedStep);
    EXPECT_EQ(popup.notifier.ShowStepDelay(), c.showDelay);
    popup.clock.RunUntil(c.inAt);
    EXPECT_EQ(popup.notifier.State(), CTaskbarNotifier::kWaiting);
    EXPECT_EQ(popup.window.LastPlacement().visible, kWholeSkin);
    EXPECT_LE(popup.Top(), 1040 - 118);
  }
}

// The main window's popups draw in the same font and colour hovered or not;
// the notifier itself changes both while the mouse is over it.
TEST(TaskbarNotifier, HoverChangesFontAndColourOnce) {
  struct Case {
    const char* events;
    bool hovered;
    int redraws;
  };
  const Case cases[] = {
      {"", false, 0},   {"h", true, 1},  {"hh", true, 1},
      {"hl", false, 2}, {"l", false, 0}, {"hlh", true, 3},
  };
  const Rgb normal{1, 2, 3};
  const Rgb hover{4, 5, 6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.events);
    Popup popup;
    popup.notifier.SetTextFont(u"Arial", 90, 0,
                               CTaskbarNotifier::kBold | CTaskbarNotifier::kStrikeOut);
    popup.notifier.SetTextColor(normal, hover);
    const int before = popup.window.Redraws();
    for (const char* e = c.events; *e != '\0'; ++e) {
      if (*e == 'h') popup.notifier.OnMouseHover();
      if (*e == 'l') popup.notifier.OnMouseLeave();
    }
    EXPECT_EQ(popup.notifier.Hovered(), c.hovered);
    EXPECT_EQ(popup.window.Redraws() - before, c.redraws);
    EXPECT_EQ(popup.notifier.TextColor(), c.hovered ? hover : normal);
    const NotifierFont& font = popup.notifier.Font();
    EXPECT_EQ(font.name, u"Arial");
    EXPECT_EQ(font.size, 90);
    EXPECT_EQ(font.bold, c.hovered);
    EXPECT_EQ(font.strikeOut, c.hovered);
    EXPECT_FALSE(font.underline);
  }
}

TEST(TaskbarNotifier, DefaultsBeforeAnySetUp) {
  ManualClock clock;
  FakeScreen screen;
  FakeNotifierWindow window{clock};
  CTaskbarNotifier notifier{window, screen};
  EXPECT_EQ(notifier.State(), CTaskbarNotifier::kHidden);
  EXPECT_EQ(notifier.Step(), 2);
  EXPECT_EQ(notifier.TextColor(), (Rgb{133, 146, 181}));
  notifier.OnMouseHover();
  EXPECT_EQ(notifier.TextColor(), (Rgb{10, 36, 106}));
  // A skin that did not load leaves the popup without one.
  EXPECT_FALSE(notifier.SetSkin(SkinImage{}, 255, 0, 255));
  EXPECT_EQ(notifier.SkinWidth(), 0);
  // No transparent colour: the window keeps its whole rectangle.
  EXPECT_TRUE(notifier.SetSkin(CornerSkin(8, 4, 1), -1, 0, 255));
  EXPECT_EQ(notifier.SkinWidth(), 8);
  EXPECT_TRUE(window.Shape().empty());
  EXPECT_EQ(window.Skin().width, 8);
}

}  // namespace
}  // namespace korvane::desktop
