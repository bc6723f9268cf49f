/*
 * Reads the session type, the Wayland display and the X display from the environment, with unset
 * variables as empty strings, and lets SessionTypeOf decide the session kind.
 */
#include "platform/common/session.hpp"

#include <cstdlib>

namespace korvane::platform {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

SessionType CurrentSessionType() {
  return SessionTypeOf({.sessionType = Variable("XDG_SESSION_TYPE"),
                        .waylandDisplay = Variable("WAYLAND_DISPLAY"),
                        .display = Variable("DISPLAY")});
}

}  // namespace korvane::platform
