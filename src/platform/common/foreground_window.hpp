// The window in front of the desktop, as code that adapts its output to the
// target application asks for it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::platform {

// The environment variable that names the title of "the window in front"
// instead of the desktop (the command line's --title).
inline constexpr char kForegroundTitleVariable[] = "KORVANE_FOREGROUND_TITLE";

// The title named by the environment variable, if it is set.
std::optional<std::u16string> ForegroundTitleOverride();

// The titles of the window in front and then of its first child, its first
// child's first child, and so on; empty where there is no desktop.
std::vector<std::u16string> ForegroundWindowTitles();

}  // namespace korvane::platform
