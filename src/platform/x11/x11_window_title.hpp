// Reading a window's properties and its title on X11.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace korvane::platform {

// The raw bytes of a property of the given type; nothing when it is
// missing, empty or of another type. Xlib hands 32-bit items over as longs.
std::optional<std::string> ReadWindowProperty(Display* display, Window window, Atom property,
                                              Atom type);

// _NET_WM_NAME, else WM_NAME; empty when the window has neither.
std::u16string WindowTitle(Display* display, Window window);

}  // namespace korvane::platform
