// Reserves screen space for a window as a panel does (_NET_WM_STRUT_PARTIAL),
// kept apart because Xlib's macros clash with Qt's names.
#pragma once

#include <array>

namespace korvane::qt {

// left, right, top, bottom, then the start and end of each along its edge.
// False when there is no X display.
bool SetStrut(unsigned long window, const std::array<long, 12>& strut);

}  // namespace korvane::qt
