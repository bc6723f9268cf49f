// Small RAII helpers around Xlib.
#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace korvane::platform {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Collects X errors instead of letting Xlib end the process: windows may
// vanish while we look at them, and the server may refuse a request.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Whether an error arrived since the trap was set (syncs first).
  bool ErrorSeen();

 private:
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace korvane::platform
