/*
 * Reads raw window properties and turns window titles into UTF-16. It tries _NET_WM_NAME as
 * UTF8_STRING first, and otherwise converts WM_NAME through Xlib's text-property conversion,
 * keeping only its first string.
 */
#include "platform/x11/x11_window_title.hpp"

#include <X11/Xutil.h>

#include <memory>

#include "platform/common/text.hpp"

namespace korvane::platform {

std::optional<std::string> ReadWindowProperty(Display* display, Window window, Atom property,
                                              Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units: up to 65536 of them, 256 KiB. Anything longer is cut
  // off.
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  // XFree releases the buffer on every path that returns from here on.
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  if (actualType != type || count == 0) return std::nullopt;
  // Xlib hands 32-bit items over as longs.
  const size_t itemSize = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
  return std::string(reinterpret_cast<char*>(data), count * itemSize);
}

std::u16string WindowTitle(Display* display, Window window) {
  if (const auto utf8 =
          ReadWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                             XInternAtom(display, "UTF8_STRING", False))) {
    return Utf8ToUtf16(*utf8);
  }
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return {};
  std::u16string title;
  char** list = nullptr;
  int count = 0;
  // A positive result still counts as converted here, so titles with some unconvertible characters
  // are kept.
  if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0) {
    title = Utf8ToUtf16(list[0]);
    XFreeStringList(list);
  }
  XFree(property.value);
  return title;
}

}  // namespace korvane::platform
