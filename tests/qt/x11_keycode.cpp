/*
 * Opens its own connection to $DISPLAY for the call, asks Xlib for the keysym's keycode, and
 * closes the connection before returning.
 */
#include "qt/x11_keycode.hpp"

#include <X11/Xlib.h>

namespace korvane::qt {

unsigned KeycodeOfKeysym(unsigned long keysym) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  const KeyCode keycode = XKeysymToKeycode(display, keysym);
  XCloseDisplay(display);
  return keycode;
}

}  // namespace korvane::qt
