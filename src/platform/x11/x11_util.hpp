// Small RAII helpers around Xlib.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

namespace korvane::platform {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A connection to $DISPLAY; null with the reason in `error` when there is
// none.
DisplayPtr OpenDisplay(std::string& error);

// Collects the X errors of one display connection instead of letting Xlib
// end the process: windows may vanish while we look at them, and the server
// may refuse a request. Xlib has one error handler per process; it hands
// each error to the innermost trap of the error's display, so traps on
// different displays (and threads) never see each other's errors. Errors of
// a display without a trap go to the handler that was there before.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Syncs and tells whether an error arrived since the trap was set or last
  // asked; `what` is then the first such error in words, for the log.
  bool ErrorSeen(std::string* what = nullptr);

 private:
  friend struct XErrorTraps;
  Display* display_;
  int errors_ = 0;
  XErrorEvent first_{};
};

}  // namespace korvane::platform
