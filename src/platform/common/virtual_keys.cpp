/*
 * Names Windows virtual-key codes the way a hot key control shows them. VirtualKeyName first
 * derives names from code ranges: digits, letters, numeric pad digits and F keys. Next come the
 * numeric pad names of the unextended navigation keys and the extended Enter. Last is a linear
 * search of a fixed table, whose first matching row wins.
 */
#include "platform/common/virtual_keys.hpp"

#include <array>
#include <string_view>

namespace korvane::platform {
namespace {

struct NamedKey {
  std::uint16_t vk;
  std::u16string_view name;
};

// Names of the US keyboard, the ones a hot key control shows.
constexpr std::array kNamedKeys = {
    NamedKey{0x03, u"Break"},
    NamedKey{0x08, u"Backspace"},
    NamedKey{0x09, u"Tab"},
    NamedKey{0x0C, u"Num 5"},
    NamedKey{0x0D, u"Enter"},
    NamedKey{0x10, u"Shift"},
    NamedKey{0x11, u"Ctrl"},
    NamedKey{0x12, u"Alt"},
    NamedKey{0x13, u"Pause"},
    NamedKey{0x14, u"Caps Lock"},
    NamedKey{0x1B, u"Esc"},
    NamedKey{0x20, u"Space"},
    NamedKey{0x21, u"Page Up"},
    NamedKey{0x22, u"Page Down"},
    NamedKey{0x23, u"End"},
    NamedKey{0x24, u"Home"},
    NamedKey{0x25, u"Left"},
    NamedKey{0x26, u"Up"},
    NamedKey{0x27, u"Right"},
    NamedKey{0x28, u"Down"},
    NamedKey{0x2C, u"Prnt Scrn"},
    NamedKey{0x2D, u"Insert"},
    NamedKey{0x2E, u"Delete"},
    NamedKey{0x5B, u"Left Windows"},
    NamedKey{0x5C, u"Right Windows"},
    NamedKey{0x5D, u"Application"},
    NamedKey{0x6A, u"Num *"},
    NamedKey{0x6B, u"Num +"},
    NamedKey{0x6D, u"Num -"},
    NamedKey{0x6E, u"Num Del"},
    NamedKey{0x6F, u"Num /"},
    NamedKey{0x90, u"Num Lock"},
    NamedKey{0x91, u"Scroll Lock"},
    NamedKey{0xA0, u"Shift"},
    NamedKey{0xA1, u"Right Shift"},
    NamedKey{0xA2, u"Ctrl"},
    NamedKey{0xA3, u"Right Ctrl"},
    NamedKey{0xA4, u"Alt"},
    NamedKey{0xA5, u"Right Alt"},
    NamedKey{0xBA, u";"},
    NamedKey{0xBB, u"="},
    NamedKey{0xBC, u","},
    NamedKey{0xBD, u"-"},
    NamedKey{0xBE, u"."},
    NamedKey{0xBF, u"/"},
    NamedKey{0xC0, u"`"},
    NamedKey{0xDB, u"["},
    NamedKey{0xDC, u"\\"},
    NamedKey{0xDD, u"]"},
    NamedKey{0xDE, u"'"},
    NamedKey{0xE2, u"\\"},
};

// Without the extended mark, the navigation keys are those of the numeric
// pad with Num Lock off, and the control names them so.
std::u16string_view NumericPadName(std::uint16_t vk) {
  // Any other code gives an empty view, which the caller reads as "no numeric pad name".
  switch (vk) {
    case 0x21:
      return u"Num 9";
    case 0x22:
      return u"Num 3";
    case 0x23:
      return u"Num 1";
    case 0x24:
      return u"Num 7";
    case 0x25:
      return u"Num 4";
    case 0x26:
      return u"Num 8";
    case 0x27:
      return u"Num 6";
    case 0x28:
      return u"Num 2";
    case 0x2D:
      return u"Num 0";
    case 0x2E:
      return u"Num Del";
    default:
      return {};
  }
}

}  // namespace

std::u16string VirtualKeyName(std::uint16_t vk, bool extended) {
  // Digit and letter codes equal their ASCII characters, so the code itself is the one-character
  // name: 0x41 gives "A".
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::u16string(1, vk);
  // Codes 0x60 to 0x69 are the pad digits: 0x67 gives "Num 7".
  if (vk >= 0x60 && vk <= 0x69) return u"Num " + std::u16string(1, u'0' + (vk - 0x60));
  if (vk >= 0x70 && vk <= 0x87) {
    // These are F1 to F24. For example, 0x74 gives number 5 and "F5", while 0x85 gives 22, so a
    // tens digit is added first for "F22".
    const int number = vk - 0x70 + 1;
    std::u16string name = u"F";
    if (number >= 10) name += static_cast<char16_t>(u'0' + number / 10);
    return name + static_cast<char16_t>(u'0' + number % 10);
  }
  // This check comes before the table, so an unextended 0x21 reads "Num 9" where the table would
  // say "Page Up".
  if (!extended && !NumericPadName(vk).empty()) return std::u16string(NumericPadName(vk));
  // The pad's Enter shares 0x0D with the main Enter and differs only by the extended mark.
  if (extended && vk == 0x0D) return u"Num Enter";
  for (const NamedKey& key : kNamedKeys)
    if (key.vk == vk) return std::u16string(key.name);
  // A code with no rule and no table row gets an empty name.
  return {};
}

}  // namespace korvane::platform
