// Keyboard input into an X11 desktop through XTest.
//
// Virtual keys press the physical key that carries their symbol in the
// live XKB keymap (the active layout group first, then the others), as
// Windows' virtual keys name physical keys. Characters the active layout
// group has are typed on their own keys, with the modifiers of their level
// (Shift, the level-3 shift ...) pressed around them; the rest through
// spare keycodes mapped to their keysyms for the moment. During a run Caps
// Lock is released and Num Lock set; both, and every keycode mapping used,
// are put back when the run ends.
#pragma once

#include <memory>
#include <string>

#include "platform/common/keyboard_sink.hpp"

namespace korvane::platform {

// The X11 keyboard of $DISPLAY; null with the reason in `error` when there
// is no display or it lacks the XTest or XKB extension.
std::unique_ptr<KeyboardSink> OpenX11Keyboard(std::string& error, const StopSignal* stop);

}  // namespace korvane::platform
