/*
 * Finds the foreground window and lists titles from it down through its top-most descendants.
 * ActiveWindow trusts _NET_ACTIVE_WINDOW. Without that property, it takes the input focus and
 * climbs parents until a window has a title. X11ForegroundWindowTitles then follows FirstChild up
 * to 16 levels down, collecting each title, empty ones included, under one XErrorTrap. The
 * overload without arguments opens its own connection for the call.
 */
#include "platform/x11_foreground.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include "platform/text.hpp"
#include "platform/x11_util.hpp"

namespace korvane::platform {
namespace {

// The first item of a property, or nothing.
template <typename Item>
bool ReadProperty(Display* display, Window window, Atom property, Atom type, Item& item,
                  std::string* text = nullptr) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  if (actualType != type || count == 0) return false;
  // The text form copies count bytes, so it suits 8-bit properties. The item form reinterprets the
  // first item; Xlib hands 32-bit items as longs, which Window matches.
  if (text != nullptr) {
    text->assign(reinterpret_cast<char*>(data), count);
  } else {
    item = *reinterpret_cast<Item*>(data);
  }
  return true;
}

std::u16string WindowTitle(Display* display, Window window) {
  std::string utf8;
  int unused = 0;
  if (ReadProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                   XInternAtom(display, "UTF8_STRING", False), unused, &utf8)) {
    return Utf8ToUtf16(utf8);
  }
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  std::u16string title;
  char** list = nullptr;
  int count = 0;
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) {
    title = Utf8ToUtf16(list[0]);
    XFreeStringList(list);
  }
  XFree(property.value);
  return title;
}

Window Parent(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return None;
  if (children != nullptr) XFree(children);
  // Returns None at the root's direct children, so climbing stops below the root.
  return parent == root ? None : parent;
}

// The top-most child, as the desktop's "first child" names it.
Window FirstChild(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return None;
  // XQueryTree lists children from the bottom of the stack up, so the last one is the top-most.
  const Window first = count > 0 ? children[count - 1] : None;
  if (children != nullptr) XFree(children);
  return first;
}

Window ActiveWindow(Display* display) {
  Window active = None;
  if (ReadProperty(display, DefaultRootWindow(display),
                   XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, active) &&
      active != None) {
    return active;
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // Focus at PointerRoot follows the pointer and names no window.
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
  // Bounds the walk down the first-child chain.
  constexpr int kMaxDepth = 16;
  Window window = ActiveWindow(display);
  for (int depth = 0; window != None && depth < kMaxDepth; ++depth) {
    // Untitled windows still add an empty title, so the list keeps one entry per depth.
    titles.push_back(WindowTitle(display, window));
    window = FirstChild(display, window);
  }
  return titles;
}

std::vector<std::u16string> X11ForegroundWindowTitles() {
  DisplayPtr display(XOpenDisplay(nullptr));
  // A failed connection gives an empty list, with no reason reported.
  if (!display) return {};
  return X11ForegroundWindowTitles(display.get());
}

}  // namespace korvane::platform
