// Windows virtual-key codes as the settings store them: the keys a hot key
// control can take, their names as that control shows them, and whether
// the control marks them as extended keys.
#pragma once

#include <cstdint>
#include <string>

namespace korvane::platform {

// A key as a hot key control reports it.
struct ControlKey {
  std::uint16_t vk = 0;  // 0: no key a hot key can use
  bool extended = false;
};

// The key's name in a hot key control ("A", "F5", "Page Up", "Num 7");
// `extended` tells the navigation block's keys from the numeric pad's.
// Empty for a code without a name.
std::u16string VirtualKeyName(std::uint16_t vk, bool extended);

// The key that the desktop's toolkit reports by its native code (an X
// keysym on X11) and scan code (an X keycode), as a hot key control reports
// it. A key whose symbol names no virtual key (a Cyrillic letter while the
// Bulgarian layout is on) is the key at the same place of another layout,
// as Windows numbers letter keys whatever the layout.
ControlKey ControlKeyOfNativeKey(std::uint32_t nativeKey, std::uint32_t scanCode);

}  // namespace korvane::platform
