/*
 * An explicit "wayland" or "x11", matched exactly and case-sensitively, wins; any other value
 * falls through to WAYLAND_DISPLAY, then to DISPLAY.
 */
#include "platform/common/session.hpp"

namespace korvane::platform {

SessionType SessionTypeOf(const SessionVariables& variables) {
  if (variables.sessionType == "wayland") return SessionType::kWayland;
  if (variables.sessionType == "x11") return SessionType::kX11;
  if (!variables.waylandDisplay.empty()) return SessionType::kWayland;
  if (!variables.display.empty()) return SessionType::kX11;
  return SessionType::kNone;
}

}  // namespace korvane::platform
