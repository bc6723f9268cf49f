/*
 * Tests how the taskbar popup set sets up its three notifiers alike and how showing, clicking and
 * hiding act on them. The Popups fixture gives TaskbarPopups three fake notifier windows by
 * pointer, all on one manual clock, then attaches each window to the notifier of the kind at the
 * same index. Time passes only when a test runs the clock, so slide and stay timers fire at chosen
 * moments.
 */
#include "desktop/taskbar_popups.hpp"

#include <gtest/gtest.h>

#include <array>

#include "fake_notifier_window.hpp"

namespace korvane::desktop {
namespace {

// The order here ties each kind to the window of the same index. Window() indexes by the enum's
// value, so the two agree only while kInformation, kWarning and kError are 0, 1 and 2.
constexpr std::array kKinds{PopupKind::kInformation, PopupKind::kWarning, PopupKind::kError};

struct Popups {
  Popups() {
    // Every window is added to the clock before any notifier is attached, so timers started by a
    // later ShowPopup are run by RunUntil.
    for (auto& window : windows)
      clock.Add(window);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      windows[i].Attach(popups.Notifier(kKinds[i]));
    }
  }
  FakeNotifierWindow& Window(PopupKind kind) { return windows[static_cast<std::size_t>(kind)]; }

  ManualClock clock;
  FakeScreen screen;
  // Members are built in declaration order, so clock, screen and these windows exist before popups
  // takes their addresses; moving popups above them would hand it unbuilt windows.
  std::array<FakeNotifierWindow, 3> windows{FakeNotifierWindow{clock}, FakeNotifierWindow{clock},
                                            FakeNotifierWindow{clock}};
  // All three popups get the same 204-wide skin with 4-pixel corners, which is why one expected
  // shape holds for every kind.
  TaskbarPopups popups{screen,
                       {PopupParts{&windows[0], CornerSkin(204, 118, 4)},
                        PopupParts{&windows[1], CornerSkin(204, 118, 4)},
                        PopupParts{&windows[2], CornerSkin(204, 118, 4)}}};
};

TEST(TaskbarPopups, EachPopupIsSetUpAlike) {
  Popups p;
  for (PopupKind kind : kKinds) {
    const CTaskbarNotifier& notifier = p.popups.Notifier(kind);
    EXPECT_EQ(notifier.TextRect(), (Rect{0, 40, 194, 93}));
    EXPECT_EQ(notifier.Font(), (NotifierFont{u"Arial", 90, false, false, false}));
    EXPECT_EQ(notifier.TextColor(), (Rgb{0, 0, 0}));
    // Magenta corners cut out: the top row keeps 204 - 2 * 4 pixels.
    const auto& shape = p.Window(kind).Shape();
    ASSERT_FALSE(shape.empty());
    // The first row runs from x 4 to 200, that is 204 - 4, and is one pixel high.
    EXPECT_EQ(shape.front(), (Rect{4, 0, 200, 1}));
  }
}

// Shows each popup, lets a time pass, then acts; every popup's state after.
TEST(TaskbarPopups, HidingOneOrAll) {
  struct Case {
    const char* name;
    int at;
    void (*act)(Popups&);
    std::array<bool, 3> shown;
  };
  const Case cases[] = {
      {"ClickOnTheWarningWhileAllStay",
       1000,
       [](Popups& p) { p.popups.Notifier(PopupKind::kWarning).OnLeftButtonUp(); },
       {false, false, false}},
      {"ClickOnTheErrorWhileSliding",
       50,
       [](Popups& p) { p.popups.Notifier(PopupKind::kError).OnLeftButtonUp(); },
       {false, false, false}},
      {"HideTheInformationOnly",
       1000,
       [](Popups& p) { p.popups.HidePopup(PopupKind::kInformation); },
       {false, true, true}},
      {"HideAll", 0, [](Popups& p) { p.popups.HideAllPopups(); }, {false, false, false}},
  };
  // A fresh Popups per case, so no timers or shown state carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Popups p;
    for (PopupKind kind : kKinds)
      p.popups.ShowPopup(kind, u"text", 300, 4000, 50);
    p.clock.RunUntil(c.at);
    c.act(p);
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
      EXPECT_EQ(p.windows[i].Shown(), c.shown[i]) << "popup " << i;
      // An empty timer list is expected exactly where the popup is hidden, so hiding must also
      // stop that popup's timers.
      EXPECT_EQ(p.windows[i].Timers().empty(), !c.shown[i]) << "popup " << i;
    }
  }
}

TEST(TaskbarPopups, ShowSlidesTenPixelsAStep) {
  Popups p;
  p.popups.ShowPopup(PopupKind::kError, u"Reading error!", 300, 4000, 50);
  EXPECT_EQ(p.popups.Notifier(PopupKind::kError).Step(), 10);
  EXPECT_EQ(p.popups.Notifier(PopupKind::kError).Text(), u"Reading error!");
  EXPECT_TRUE(p.Window(PopupKind::kError).Shown());
  // Showing one kind leaves the other windows hidden.
  EXPECT_FALSE(p.Window(PopupKind::kWarning).Shown());
  p.clock.RunUntil(27);
  EXPECT_EQ(p.Window(PopupKind::kError).LastPlacement().window.top, 1030);
}

}  // namespace
}  // namespace korvane::desktop
