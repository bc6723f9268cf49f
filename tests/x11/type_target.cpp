// x11-type-target TITLE OUTPUT: a window that writes what is typed into it
// to OUTPUT, as UTF-8. Characters typed with Alt or Ctrl held are written as
// "<A-x>" and "<C-kcN>" (N the keycode), so tests see stray modifiers and
// which physical key a shortcut used. "READY" is written once the window
// has the focus.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: x11-type-target TITLE OUTPUT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 1;

  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 100, 0,
                                            0, WhitePixel(display, DefaultScreen(display)));
  XStoreName(display, window, argv[1]);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<unsigned char*>(argv[1]),
                  static_cast<int>(std::string(argv[1]).size()));
  XSelectInput(display, window, KeyPressMask | FocusChangeMask | StructureNotifyMask);
  XMapRaised(display, window);

  bool ready = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case MapNotify:
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        break;
      case FocusIn:
        if (!ready) {
          std::fputs("READY\n", out);
          std::fflush(out);
          ready = true;
        }
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case KeyPress: {
        KeySym keysym = NoSymbol;
        char ignored[32];
        XLookupString(&event.xkey, ignored, sizeof ignored, &keysym, nullptr);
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
