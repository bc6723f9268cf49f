#include "platform/x11/x11_bell.hpp"

#include <algorithm>

#include "platform/common/log.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

// The connection is the beeper thread's own, so it needs no locking.
class X11Bell : public ToneOutput {
 public:
  explicit X11Bell(DisplayPtr display) : display_(std::move(display)) {}

  std::string Name() const override {
    return std::string("the X11 bell of ") + DisplayString(display_.get());
  }

  bool Start(int frequency, int durationMs) override {
    Display* display = display_.get();
    XErrorTrap trap(display);
    XKeyboardState state{};
    XGetKeyboardControl(display, &state);
    saved_ = XKeyboardControl{};
    saved_.bell_pitch = static_cast<int>(state.bell_pitch);
    saved_.bell_duration = static_cast<int>(state.bell_duration);
    XKeyboardControl tone{};
    tone.bell_pitch = frequency;
    tone.bell_duration = std::min(durationMs, 65535);
    XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &tone);
    XBell(display, 0);
    std::string what;
    if (trap.ErrorSeen(&what)) {
      Log(LogLevel::kWarning, "cannot ring " + Name() + ": " + what);
      return false;
    }
    return true;
  }

  // Puts the pitch and duration back for the other programs that ring it.
  void Stop() override {
    XErrorTrap trap(display_.get());
    XChangeKeyboardControl(display_.get(), KBBellPitch | KBBellDuration, &saved_);
    std::string what;
    if (trap.ErrorSeen(&what)) Log(LogLevel::kWarning, "cannot restore " + Name() + ": " + what);
  }

 private:
  DisplayPtr display_;
  XKeyboardControl saved_{};
};

}  // namespace

std::unique_ptr<ToneOutput> OpenX11Bell(const std::string& display, std::string& why) {
  if (display.empty()) {
    why = "no X display";
    return nullptr;
  }
  DisplayPtr connection(XOpenDisplay(display.c_str()));
  if (!connection) {
    why = "cannot open the X display " + display;
    return nullptr;
  }
  return std::make_unique<X11Bell>(std::move(connection));
}

}  // namespace korvane::platform
