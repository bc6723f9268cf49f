/*
 * Tests that FindTaskbarSide tells the taskbar's edge from a screen rectangle and its work area,
 * on a screen at the origin and on one offset to x 1920. With no panel the answer falls back to
 * kBottom. With panels on two edges, a left or right panel wins over top or bottom, and top wins
 * over bottom.
 */
#include "desktop/taskbar_side.hpp"

#include <gtest/gtest.h>

namespace korvane::desktop {
namespace {

TEST(TaskbarSide, ToldFromTheScreenAndItsWorkArea) {
  struct Case {
    const char* name;
    Rect screen;
    Rect work;
    TaskbarSide side;
  };
  const Rect screen{0, 0, 1920, 1080};
  // A screen not at x 0 checks that the edges are compared against the screen's own bounds, not
  // against zero.
  const Rect second{1920, 0, 3840, 1080};
  const Case cases[] = {
      {"Bottom", screen, {0, 0, 1920, 1040}, TaskbarSide::kBottom},
      {"Top", screen, {0, 40, 1920, 1080}, TaskbarSide::kTop},
      {"Left", screen, {64, 0, 1920, 1080}, TaskbarSide::kLeft},
      {"Right", screen, {0, 0, 1856, 1080}, TaskbarSide::kRight},
      {"None", screen, screen, TaskbarSide::kBottom},
      // Narrower wins over lower: panels on two sides count as the side one.
      {"LeftAndTop", screen, {64, 40, 1920, 1080}, TaskbarSide::kLeft},
      {"RightAndBottom", screen, {0, 0, 1856, 1040}, TaskbarSide::kRight},
      {"TopAndBottom", screen, {0, 40, 1920, 1040}, TaskbarSide::kTop},
      {"RightOfASecondScreen", second, {1920, 0, 3776, 1080}, TaskbarSide::kRight},
      {"LeftOfASecondScreen", second, {1984, 0, 3840, 1080}, TaskbarSide::kLeft},
      {"TopOfASecondScreen", second, {1920, 40, 3840, 1080}, TaskbarSide::kTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindTaskbarSide(c.screen, c.work), c.side);
  }
}

}  // namespace
}  // namespace korvane::desktop
