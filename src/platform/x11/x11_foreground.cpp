#include "platform/x11/x11_foreground.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/common/text.hpp"
#include "platform/x11/x11_util.hpp"
#include "platform/x11/x11_window_title.hpp"

namespace korvane::platform {
namespace {

Window Parent(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return None;
  if (children != nullptr) XFree(children);
  return parent == root ? None : parent;
}

// The top-most child, as the desktop's "first child" names it.
Window FirstChild(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return None;
  const Window first = count > 0 ? children[count - 1] : None;
  if (children != nullptr) XFree(children);
  return first;
}

Window ActiveWindow(Display* display) {
  const auto active =
      ReadWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW);
  if (active && active->size() >= sizeof(long)) {
    unsigned long window = 0;
    std::memcpy(&window, active->data(), sizeof window);
    if (window != None) return window;
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus == None || focus == PointerRoot) return None;
  // Up to the top-level window, the one that carries the title.
  for (Window up = focus; up != None; up = Parent(display, up)) {
    focus = up;
    if (!WindowTitle(display, up).empty()) break;
  }
  return focus;
}

}  // namespace

std::vector<std::u16string> X11ForegroundWindowTitles(Display* display) {
  XErrorTrap trap(display);
  std::vector<std::u16string> titles;
  constexpr int kMaxDepth = 16;
  Window window = ActiveWindow(display);
  for (int depth = 0; window != None && depth < kMaxDepth; ++depth) {
    titles.push_back(WindowTitle(display, window));
    window = FirstChild(display, window);
  }
  return titles;
}

std::vector<std::u16string> X11ForegroundWindow::Titles() {
  if (!display_) return {};
  return X11ForegroundWindowTitles(display_.get());
}

}  // namespace korvane::platform
