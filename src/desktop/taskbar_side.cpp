/*
 * Infers the taskbar's edge from how the work area falls short of the screen; width is tested
 * before height.
 */
#include "desktop/taskbar_side.hpp"

namespace korvane::desktop {

TaskbarSide FindTaskbarSide(const Rect& screen, const Rect& work) {
  if (work.Width() < screen.Width()) {
    return work.left == screen.left ? TaskbarSide::kRight : TaskbarSide::kLeft;
  }
  if (work.Height() < screen.Height() && work.top != screen.top) return TaskbarSide::kTop;
  return TaskbarSide::kBottom;
}

}  // namespace korvane::desktop
