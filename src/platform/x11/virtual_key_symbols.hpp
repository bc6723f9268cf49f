// Windows virtual-key codes and the X keysyms of the keys they name, one
// table for typing, for hot key grabs and for the hot key control.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/common/virtual_keys.hpp"

namespace korvane::platform {

// The keysym of the physical key a virtual key names (on a US layout);
// NoSymbol for a code without one.
KeySym KeysymOfVirtualKey(std::uint16_t vk);

// Every keysym a key of the code reports (both Shift keys' for 0x10, the
// numeric pad's with Num Lock off beside the navigation key's ...).
std::vector<KeySym> KeysymsOfVirtualKey(std::uint16_t vk);

// The virtual key of a keysym, and whether a hot key control marks it
// extended; vk 0 for modifiers and keys without a code.
ControlKey ControlKeyOfKeysym(KeySym keysym);

// The virtual key of the first symbol with one that the key of `keycode`
// carries in any of the display's layouts; vk 0 when none has one or there
// is no display.
ControlKey ControlKeyOfKeycode(unsigned keycode);

}  // namespace korvane::platform
