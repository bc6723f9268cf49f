// Keyboard input into an X11 desktop through XTest.
//
// Virtual keys press the physical key that carries their symbol in the
// live XKB keymap (the active layout group first, then the others), as
// Windows' virtual keys name physical keys. Characters are typed through
// spare keycodes mapped to their keysyms for the moment, so the layout never
// changes what comes out. Windows' Alt + numeric-pad codes are composed here.
// During a run Caps Lock is released and Num Lock set; both, and every
// keycode mapping used, are put back when the run ends.
#pragma once

#include <memory>
#include <string>

#include "platform/common/keyboard_sink.hpp"

namespace korvane::platform {

// The X11 keyboard of $DISPLAY; null with the reason in `error` when there
// is no display or it lacks the XTest or XKB extension.
std::unique_ptr<KeyboardSink> OpenX11Keyboard(std::string& error);

}  // namespace korvane::platform
