// Beeps on the X server's bell: each rings with the tone's pitch and
// duration, and the bell is left as other programs set it.
// gtest first: Xlib defines macros (None, Bool) that clash with it.
#include <gtest/gtest.h>
// clang-format off
#include "platform/common/beep.hpp"
#include "platform/x11/x11_util.hpp"
// clang-format on
#include <X11/XKBlib.h>
#include <poll.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "support/recording_log.hpp"

namespace korvane::platform {
namespace {

// The next bell the server announces as (pitch, duration); (-1, -1) when
// none comes within a patient wait.
std::pair<int, int> NextBell(Display* display, int xkbEvent) {
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != xkbEvent) continue;
      const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
      if (xkb.any.xkb_type == XkbBellNotify) return {xkb.bell.pitch, xkb.bell.duration};
    }
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    if (poll(&ready, 1, 30000) <= 0) return {-1, -1};
  }
}

TEST(X11Bell, RingsWithTheTonesPitchAndDurationAndPutsTheBellBack) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') GTEST_SKIP() << "no X display (tools/test.sh starts one)";
  DisplayPtr watcher(XOpenDisplay(nullptr));
  ASSERT_TRUE(watcher);
  int xkbEvent = 0, xkbError = 0, major = XkbMajorVersion, minor = XkbMinorVersion, opcode = 0;
  ASSERT_TRUE(XkbQueryExtension(watcher.get(), &opcode, &xkbEvent, &xkbError, &major, &minor));
  XkbSelectEvents(watcher.get(), XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);

  // The bell as another program set it.
  XKeyboardState before{};
  XGetKeyboardControl(watcher.get(), &before);
  XKeyboardControl theirs{};
  theirs.bell_pitch = 523;
  theirs.bell_duration = 170;
  XChangeKeyboardControl(watcher.get(), KBBellPitch | KBBellDuration, &theirs);
  XSync(watcher.get(), False);

  test::RecordingLog log;
  // No PC speaker: the bell is the best output there is.
  auto output = OpenToneOutput({.display = name, .devInput = "/nonexistent", .terminal = -1});
  ASSERT_NE(output, nullptr) << log.text();
  EXPECT_EQ(output->Name(), std::string("the X11 bell of ") + name);
  const std::pair<int, int> tones[] = {{4000, 100}, {50, 50}, {4000, 100}};
  {
    Beeper beeper(std::move(output));
    for (const auto& [pitch, duration] : tones)
      beeper.Beep(pitch, duration);
  }
  for (const auto& [pitch, duration] : tones) {
    // Rung for what is left of the tone when the bell gets it.
    const auto [rungPitch, rungDuration] = NextBell(watcher.get(), xkbEvent);
    EXPECT_EQ(rungPitch, pitch);
    EXPECT_GT(rungDuration, 0);
    EXPECT_LE(rungDuration, duration);
  }

  XKeyboardState after{};
  XGetKeyboardControl(watcher.get(), &after);
  EXPECT_EQ(after.bell_pitch, 523u);
  EXPECT_EQ(after.bell_duration, 170u);
  EXPECT_EQ(log.text().find("cannot"), std::string::npos) << log.text();

  XKeyboardControl restore{};
  restore.bell_pitch = static_cast<int>(before.bell_pitch);
  restore.bell_duration = static_cast<int>(before.bell_duration);
  XChangeKeyboardControl(watcher.get(), KBBellPitch | KBBellDuration, &restore);
  XSync(watcher.get(), False);
}

}  // namespace
}  // namespace korvane::platform
