// Where the taskbar stands, told from the screen and its work area.
#pragma once

#include "desktop/notifier_view.hpp"

namespace korvane::desktop {

enum class TaskbarSide { kBottom, kTop, kLeft, kRight };

// A work area narrower than the screen means a taskbar on the right when it
// starts at the screen's left edge, else on the left; one lower than the
// screen that does not start at its top means a taskbar at the top; anything
// else (no taskbar at all too) counts as the bottom.
TaskbarSide FindTaskbarSide(const Rect& screen, const Rect& work);

}  // namespace korvane::desktop
