#include "platform/common/session.hpp"

#include <gtest/gtest.h>

namespace korvane::platform {
namespace {

TEST(SessionType, TheSessionTypeDecidesElseTheDisplaysPresent) {
  struct Case {
    SessionVariables variables;
    SessionType expected;
  };
  const Case cases[] = {
      {{"wayland", "wayland-0", ":0"}, SessionType::kWayland},
      // Xwayland gives a Wayland session an X display too.
      {{"wayland", "", ":0"}, SessionType::kWayland},
      {{"x11", "", ":0"}, SessionType::kX11},
      // A nested compositor inside an X11 session does not make it Wayland.
      {{"x11", "wayland-1", ":0"}, SessionType::kX11},
      // Under ssh or without logind the displays tell.
      {{"tty", "", "localhost:10.0"}, SessionType::kX11},
      {{"", "wayland-0", ":1"}, SessionType::kWayland},
      {{"unspecified", "", ":99"}, SessionType::kX11},
      {{"tty", "", ""}, SessionType::kNone},
      {{"", "", ""}, SessionType::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SessionTypeOf(c.variables), c.expected)
        << c.variables.sessionType << " / " << c.variables.waylandDisplay << " / "
        << c.variables.display;
  }
}

}  // namespace
}  // namespace korvane::platform
