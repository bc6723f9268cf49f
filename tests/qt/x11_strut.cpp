/*
 * Sets both strut properties of a window over a connection opened and closed within the call.
 */
#include "x11_strut.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace korvane::qt {

bool SetStrut(unsigned long window, const std::array<long, 12>& strut) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(strut.data());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                  XA_CARDINAL, 32, PropModeReplace, data, 12);
  // _NET_WM_STRUT takes only the first four values, the edge widths.
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, data, 4);
  XCloseDisplay(display);
  return true;
}

}  // namespace korvane::qt
