/*
 * Lists the titles of the desktop's top-level windows. It prefers the window manager's
 * _NET_CLIENT_LIST, minus windows whose WM_STATE says withdrawn. When that property is missing or
 * empty, it falls back to the root's viewable, non-override-redirect children. All reads run under
 * one XErrorTrap, so a window vanishing midway is only logged. Titles() opens a fresh connection
 * for each call, which closes when it returns.
 */
#include "platform/x11/x11_top_level_windows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <optional>

#include "platform/common/log.hpp"
#include "platform/x11/x11_window_title.hpp"

namespace korvane::platform {
namespace {

// ICCCM WM_STATE: a window the window manager has withdrawn is not shown.
constexpr long kWithdrawnState = 0;

std::vector<Window> WindowList(const std::string& bytes) {
  // The property arrives as longs, one per window. Trailing bytes short of a whole long are
  // dropped; for example, 24 bytes with an 8-byte long give 3 windows.
  std::vector<Window> windows(bytes.size() / sizeof(long));
  for (size_t i = 0; i < windows.size(); ++i) {
    unsigned long window = 0;
    // memcpy, because the string's bytes need not be aligned for unsigned long.
    std::memcpy(&window, bytes.data() + i * sizeof(long), sizeof window);
    windows[i] = window;
  }
  return windows;
}

std::optional<std::vector<Window>> ClientList(Display* display) {
  const auto bytes = ReadWindowProperty(display, DefaultRootWindow(display),
                                        XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW);
  // ReadWindowProperty yields nothing for an empty list too, so an empty _NET_CLIENT_LIST also
  // takes the fallback path.
  if (!bytes) return std::nullopt;
  return WindowList(*bytes);
}

bool Withdrawn(Display* display, Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  const auto state = ReadWindowProperty(display, window, wmState, wmState);
  // A window without a readable WM_STATE counts as shown and stays in the list.
  if (!state || state->size() < sizeof(long)) return false;
  long value = 0;
  std::memcpy(&value, state->data(), sizeof value);
  return value == kWithdrawnState;
}

std::vector<Window> MappedRootChildren(Display* display) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> mapped;
  // XQueryTree lists children from the bottom of the stack up; on failure the list is empty.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return mapped;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && !attributes.override_redirect) {
      mapped.push_back(children[i]);
    }
  }
  // Xlib allocated the children array; it is freed after the loop.
  if (children != nullptr) XFree(children);
  return mapped;
}

}  // namespace

std::vector<std::u16string> X11TopLevelWindowTitles(Display* display) {
  // Windows may go away while we read them.
  XErrorTrap trap(display);
  std::vector<Window> windows;
  if (const auto clients = ClientList(display)) {
    for (const Window window : *clients) {
      if (!Withdrawn(display, window)) windows.push_back(window);
    }
  } else {
    windows = MappedRootChildren(display);
  }
  std::vector<std::u16string> titles;
  for (const Window window : windows) {
    std::u16string title = WindowTitle(display, window);
    if (title.empty()) continue;
    // Windows whose title reads as empty were skipped above.
    titles.push_back(title.substr(0, kWindowListTitleLength));
  }
  std::string what;
  // ErrorSeen syncs first, so errors of any request above are counted before the check.
  if (trap.ErrorSeen(&what))
    Log(LogLevel::kInfo, "a window went away while the window list was read: " + what);
  return titles;
}

std::vector<std::u16string> X11TopLevelWindows::Titles() {
  std::string error;
  const DisplayPtr display = OpenDisplay(error);
  // No connection means an empty list, with a warning in the log.
  if (!display) {
    Log(LogLevel::kWarning, "no window list: " + error);
    return {};
  }
  return X11TopLevelWindowTitles(display.get());
}

}  // namespace korvane::platform
