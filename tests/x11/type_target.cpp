// x11-type-target TITLE OUTPUT [MS]: a plain Xlib window that writes what is
// typed into it to OUTPUT, as UTF-8, looking keys up with XLookupString as
// old toolkits do. Characters typed with Alt or Ctrl held are written as
// "<A-x>" and "<C-kcN>" (N the keycode), so tests see stray modifiers and
// which physical key a shortcut used; F12 is written as "<END>", so a test
// that types it last knows when everything before it has arrived. With MS,
// each key press and mapping change takes that long to handle, as in a busy
// program that falls behind the keys.
//
// The window asks the window manager for the focus (a _NET_ACTIVE_WINDOW
// request, repeated while it has not got it: a window manager that is just
// starting may miss the first) and never takes it itself. "READY <window
// id>" is written once the window manager has given it the focus
// (_NET_ACTIVE_WINDOW names it and the input focus is on it) and Xlib holds
// the keyboard mapping: Xlib reads the mapping only when it first needs it
// and asks for mapping changes only then, so a change made in between would
// never reach it.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "active_window.hpp"

namespace {

// Asks the window manager to activate the window, as a pager would.
void RequestFocus(Display* display, Window window) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 2;  // from a pager: no focus-stealing rules
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
}

// Waits up to `time` for an event; false when none came.
bool WaitForEvent(Display* display, std::chrono::milliseconds time) {
  if (XPending(display) > 0) return true;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  return poll(&connection, 1, static_cast<int>(time.count())) > 0;
}

bool HasTheFocus(Display* display, Window window) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == window && ActiveWindow(display) == window;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: x11-type-target TITLE OUTPUT [MS]\n");
    return 2;
  }
  const std::chrono::milliseconds busy(argc == 4 ? std::atoi(argv[3]) : 0);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 1;
  // Xlib loads its keyboard mapping on first use; from then on it follows
  // every change.
  XKeysymToKeycode(display, XK_a);

  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 100, 0,
                                            0, WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, argv[1]);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<unsigned char*>(argv[1]),
                  static_cast<int>(std::string(argv[1]).size()));
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(display, window, &hints);
  XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
  XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
  XMapRaised(display, window);

  bool ready = false, mapped = false;
  for (;;) {
    if (!ready && mapped && !WaitForEvent(display, std::chrono::milliseconds(500))) {
      RequestFocus(display, window);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        mapped = true;
        RequestFocus(display, window);
        break;
      case FocusIn:
      case PropertyNotify:
        if (!ready && HasTheFocus(display, window)) {
          std::fprintf(out, "READY %lu\n", window);
          std::fflush(out);
          ready = true;
        }
        break;
      case MappingNotify:
        std::this_thread::sleep_for(busy);
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case KeyPress: {
        std::this_thread::sleep_for(busy);
        KeySym keysym = NoSymbol;
        char ignored[32];
        XLookupString(&event.xkey, ignored, sizeof ignored, &keysym, nullptr);
        if (keysym == XK_F12) {
          std::fputs("<END>", out);
          std::fflush(out);
          break;
        }
        char utf8[8] = {};
        const int length = xkb_keysym_to_utf8(static_cast<xkb_keysym_t>(keysym), utf8, sizeof utf8);
        if (length <= 1) break;  // modifiers and other keys without a character
        std::string text(utf8, static_cast<size_t>(length - 1));
        if (event.xkey.state & ControlMask) {
          text = "<C-kc" + std::to_string(event.xkey.keycode) + ">";
        } else if (event.xkey.state & Mod1Mask) {
          text = "<A-" + text + ">";
        }
        std::fputs(text.c_str(), out);
        std::fflush(out);
        break;
      }
      default:
        break;
    }
  }
}
