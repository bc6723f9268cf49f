// The window the window manager made active (_NET_ACTIVE_WINDOW), for the
// test target and the tests that wait for it; None when there is none.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

inline Window ActiveWindow(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window active = None;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && count == 1) std::memcpy(&active, data, sizeof active);
    XFree(data);
  }
  return active;
}
