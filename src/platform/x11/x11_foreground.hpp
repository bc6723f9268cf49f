// The window in front on an X11 desktop.
#pragma once

#include <string>
#include <vector>

#include "platform/common/foreground_window.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {

// The active window (_NET_ACTIVE_WINDOW, else the input focus raised to its
// top-level window) and its chain of first children, by title.
std::vector<std::u16string> X11ForegroundWindowTitles(Display* display);

// The window in front of the desktop of $DISPLAY; no titles without one.
class X11ForegroundWindow final : public ForegroundWindow {
 public:
  X11ForegroundWindow() : display_(XOpenDisplay(nullptr)) {}
  std::vector<std::u16string> Titles() override;

 private:
  DisplayPtr display_;
};

}  // namespace korvane::platform
