// The top-level windows of an X11 desktop, by title.
#pragma once

#include <string>
#include <vector>

#include "platform/common/top_level_windows.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {

// The window manager's client list (_NET_CLIENT_LIST, in the order the
// windows were mapped), without the windows it has withdrawn; without a
// window manager that keeps one, the root window's mapped children from the
// bottom of the stack up. Titles are cut to kWindowListTitleLength; windows
// without a title are left out.
std::vector<std::u16string> X11TopLevelWindowTitles(Display* display);

// The windows of the desktop of $DISPLAY, connecting for each look.
class X11TopLevelWindows final : public TopLevelWindows {
 public:
  std::vector<std::u16string> Titles() override;
};

}  // namespace korvane::platform
