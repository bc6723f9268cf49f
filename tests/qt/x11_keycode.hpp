// Keycodes of the test's X display, apart from the Qt tests' sources: Xlib's
// macros clash with Qt's names.
#pragma once

namespace korvane::qt {

// The keycode of the key that carries `keysym` on $DISPLAY; 0 when there is
// no display or no such key.
unsigned KeycodeOfKeysym(unsigned long keysym);

}  // namespace korvane::qt
