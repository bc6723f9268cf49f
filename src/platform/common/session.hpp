// Which kind of graphical session the program runs in. Keys typed through
// XTest reach X11 programs only: under Wayland they reach the programs that
// run through Xwayland, never the native ones, which the operator should
// be told once.
#pragma once

#include <string>

namespace korvane::platform {

enum class SessionType { kX11, kWayland, kNone };

// The variables a session sets; empty when unset.
struct SessionVariables {
  std::string sessionType;     // XDG_SESSION_TYPE: "x11", "wayland", "tty", ...
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string display;         // DISPLAY
};

// XDG_SESSION_TYPE decides when it names a graphical session; otherwise
// (unset, "tty" under ssh, "unspecified") a Wayland display, then an X
// display.
SessionType SessionTypeOf(const SessionVariables& variables);

// This process's session, from its environment.
SessionType CurrentSessionType();

}  // namespace korvane::platform
