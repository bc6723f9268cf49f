// One key combination of a tab or of the scan shortcut.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace korvane {

class Hotkey {
 public:
  // Modifier flags as the hot key control reports them.
  static constexpr std::uint16_t kShift = 1;
  static constexpr std::uint16_t kCtrl = 2;
  static constexpr std::uint16_t kAlt = 4;
  static constexpr std::uint16_t kExtended = 8;

  Hotkey() = default;
  void Reset() { *this = Hotkey(); }

  // Identifier under which the combination is registered; 0 = not registered.
  std::uint16_t id = 0;
  std::uint16_t modifiers = 0;
  std::uint16_t vk = 0;  // virtual-key code; 0 = no key
  std::u16string text = u"None";

  void SetKey(std::uint16_t virtualKey, std::uint16_t modifierFlags) {
    vk = virtualKey;
    modifiers = modifierFlags;
  }
  // vk first, then modifiers, as the hot key control takes them.
  std::pair<std::uint16_t, std::uint16_t> Key() const { return {vk, modifiers}; }

  // A combination without a key is empty whatever its modifiers.
  bool IsEmpty() const { return vk == 0; }

  // The text to save: "None" replaces the text of a combination without key
  // and modifiers before it is returned.
  const std::u16string& TextForSaving();

  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

}  // namespace korvane
