// The window in front on an X11 desktop.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace korvane::platform {

// The active window (_NET_ACTIVE_WINDOW, else the input focus raised to its
// top-level window) and its chain of first children, by title; empty when no
// display can be opened.
std::vector<std::u16string> X11ForegroundWindowTitles();
std::vector<std::u16string> X11ForegroundWindowTitles(_XDisplay* display);

}  // namespace korvane::platform
