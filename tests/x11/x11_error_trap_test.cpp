// The X error trap: each trap collects the errors of its own display
// connection, also while another thread traps errors on another one.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include "platform/x11/x11_util.hpp"
// clang-format on

#include <cstdlib>
#include <string>
#include <thread>

namespace korvane::platform {
namespace {

// A request the server refuses with BadValue: keycode 0 is below every
// keyboard's range.
void RefusedRequest(Display* display) {
  KeySym keysym = 'a';
  XChangeKeyboardMapping(display, 0, 1, &keysym, 1);
}

TEST(XErrorTrap, EachTrapSeesTheErrorsOfItsOwnDisplay) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
  DisplayPtr refused(XOpenDisplay(nullptr));
  DisplayPtr quiet(XOpenDisplay(nullptr));
  ASSERT_TRUE(refused && quiet);

  constexpr int kRounds = 200;
  int refusedSeen = 0, quietSeen = 0;
  std::string what;
  std::thread other([&] {
    XErrorTrap trap(quiet.get());
    for (int i = 0; i < kRounds; ++i) {
      XNoOp(quiet.get());
      quietSeen += trap.ErrorSeen();
    }
  });
  {
    XErrorTrap trap(refused.get());
    for (int i = 0; i < kRounds; ++i) {
      RefusedRequest(refused.get());
      refusedSeen += trap.ErrorSeen(&what);
    }
  }
  other.join();
  EXPECT_EQ(refusedSeen, kRounds);
  EXPECT_EQ(quietSeen, 0);
  EXPECT_NE(what.find("BadValue"), std::string::npos) << what;

  // The innermost trap of a display takes its errors; once asked, a trap
  // starts afresh.
  XErrorTrap outer(refused.get());
  {
    XErrorTrap inner(refused.get());
    RefusedRequest(refused.get());
    EXPECT_TRUE(inner.ErrorSeen());
    EXPECT_FALSE(inner.ErrorSeen());
  }
  EXPECT_FALSE(outer.ErrorSeen());
}

}  // namespace
}  // namespace korvane::platform
