#include "platform/x11/virtual_key_symbols.hpp"

#include <X11/XF86keysym.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <string>
#include <vector>

#include "platform/common/log.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

struct KeySymbol {
  std::uint16_t vk;
  KeySym keysym;
  bool extended;
};

// The first row of a code is the keysym it is typed and grabbed by; the
// others are what else the same key reports (shifted symbols, the numeric
// pad with Num Lock off). Letters, digits, the numeric pad's digits and the
// function keys are ranges, below.
constexpr std::array kSymbols = {
    KeySymbol{0x03, XK_Break, true},
    KeySymbol{0x08, XK_BackSpace, false},
    KeySymbol{0x09, XK_Tab, false},
    KeySymbol{0x09, XK_ISO_Left_Tab, false},
    KeySymbol{0x0C, XK_Clear, false},
    KeySymbol{0x0C, XK_KP_Begin, false},
    KeySymbol{0x0D, XK_Return, false},
    KeySymbol{0x0D, XK_KP_Enter, true},
    KeySymbol{0x10, XK_Shift_L, false},
    KeySymbol{0x11, XK_Control_L, false},
    KeySymbol{0x12, XK_Alt_L, false},
    KeySymbol{0x13, XK_Pause, false},
    KeySymbol{0x14, XK_Caps_Lock, false},
    KeySymbol{0x1B, XK_Escape, false},
    KeySymbol{0x20, XK_space, false},
    KeySymbol{0x21, XK_Prior, true},
    KeySymbol{0x21, XK_KP_Prior, false},
    KeySymbol{0x22, XK_Next, true},
    KeySymbol{0x22, XK_KP_Next, false},
    KeySymbol{0x23, XK_End, true},
    KeySymbol{0x23, XK_KP_End, false},
    KeySymbol{0x24, XK_Home, true},
    KeySymbol{0x24, XK_KP_Home, false},
    KeySymbol{0x25, XK_Left, true},
    KeySymbol{0x25, XK_KP_Left, false},
    KeySymbol{0x26, XK_Up, true},
    KeySymbol{0x26, XK_KP_Up, false},
    KeySymbol{0x27, XK_Right, true},
    KeySymbol{0x27, XK_KP_Right, false},
    KeySymbol{0x28, XK_Down, true},
    KeySymbol{0x28, XK_KP_Down, false},
    KeySymbol{0x2C, XK_Print, true},
    KeySymbol{0x2C, XK_Sys_Req, true},
    KeySymbol{0x2D, XK_Insert, true},
    KeySymbol{0x2D, XK_KP_Insert, false},
    KeySymbol{0x2E, XK_Delete, true},
    KeySymbol{0x2E, XK_KP_Delete, false},
    KeySymbol{0x5B, XK_Super_L, true},
    KeySymbol{0x5C, XK_Super_R, true},
    KeySymbol{0x5D, XK_Menu, true},
    KeySymbol{0x6A, XK_KP_Multiply, false},
    KeySymbol{0x6B, XK_KP_Add, false},
    KeySymbol{0x6D, XK_KP_Subtract, false},
    KeySymbol{0x6E, XK_KP_Decimal, false},
    KeySymbol{0x6E, XK_KP_Separator, false},
    KeySymbol{0x6F, XK_KP_Divide, true},
    KeySymbol{0x90, XK_Num_Lock, true},
    KeySymbol{0x91, XK_Scroll_Lock, false},
    KeySymbol{0xA0, XK_Shift_L, false},
    KeySymbol{0xA1, XK_Shift_R, false},
    KeySymbol{0xA2, XK_Control_L, false},
    KeySymbol{0xA3, XK_Control_R, true},
    KeySymbol{0xA4, XK_Alt_L, false},
    KeySymbol{0xA5, XK_Alt_R, true},
    KeySymbol{0xA5, XK_ISO_Level3_Shift, true},
    KeySymbol{0xA6, XF86XK_Back, true},
    KeySymbol{0xA7, XF86XK_Forward, true},
    KeySymbol{0xA8, XF86XK_Refresh, true},
    KeySymbol{0xA9, XF86XK_Stop, true},
    KeySymbol{0xAA, XF86XK_Search, true},
    KeySymbol{0xAB, XF86XK_Favorites, true},
    KeySymbol{0xAC, XF86XK_HomePage, true},
    KeySymbol{0xAD, XF86XK_AudioMute, true},
    KeySymbol{0xAE, XF86XK_AudioLowerVolume, true},
    KeySymbol{0xAF, XF86XK_AudioRaiseVolume, true},
    KeySymbol{0xB0, XF86XK_AudioNext, true},
    KeySymbol{0xB1, XF86XK_AudioPrev, true},
    KeySymbol{0xB2, XF86XK_AudioStop, true},
    KeySymbol{0xB3, XF86XK_AudioPlay, true},
    KeySymbol{0xB4, XF86XK_Mail, true},
    KeySymbol{0xBA, XK_semicolon, false},
    KeySymbol{0xBA, XK_colon, false},
    KeySymbol{0xBB, XK_equal, false},
    KeySymbol{0xBB, XK_plus, false},
    KeySymbol{0xBC, XK_comma, false},
    KeySymbol{0xBC, XK_less, false},
    KeySymbol{0xBD, XK_minus, false},
    KeySymbol{0xBD, XK_underscore, false},
    KeySymbol{0xBE, XK_period, false},
    KeySymbol{0xBE, XK_greater, false},
    KeySymbol{0xBF, XK_slash, false},
    KeySymbol{0xBF, XK_question, false},
    KeySymbol{0xC0, XK_grave, false},
    KeySymbol{0xC0, XK_asciitilde, false},
    KeySymbol{0xDB, XK_bracketleft, false},
    KeySymbol{0xDB, XK_braceleft, false},
    KeySymbol{0xDC, XK_backslash, false},
    KeySymbol{0xDC, XK_bar, false},
    KeySymbol{0xDD, XK_bracketright, false},
    KeySymbol{0xDD, XK_braceright, false},
    KeySymbol{0xDE, XK_apostrophe, false},
    KeySymbol{0xDE, XK_quotedbl, false},
    KeySymbol{0xE2, XK_less, false},
};

// The shifted digits of a US layout, '0' first.
constexpr std::array<KeySym, 10> kShiftedDigits = {
    XK_parenright, XK_exclam,      XK_at,        XK_numbersign, XK_dollar,
    XK_percent,    XK_asciicircum, XK_ampersand, XK_asterisk,   XK_parenleft,
};

bool IsModifierCode(std::uint16_t vk) {
  return (vk >= 0x10 && vk <= 0x12) || (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C ||
         vk == 0x14 || vk == 0x90 || vk == 0x91;
}

}  // namespace

KeySym KeysymOfVirtualKey(std::uint16_t vk) {
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return XK_F1 + (vk - 0x70);
  for (const KeySymbol& symbol : kSymbols)
    if (symbol.vk == vk) return symbol.keysym;
  return NoSymbol;
}

std::vector<KeySym> KeysymsOfVirtualKey(std::uint16_t vk) {
  std::vector<KeySym> keysyms;
  if (const KeySym first = KeysymOfVirtualKey(vk); first != NoSymbol) keysyms.push_back(first);
  for (const KeySymbol& symbol : kSymbols)
    if (symbol.vk == vk && symbol.keysym != keysyms.front()) keysyms.push_back(symbol.keysym);
  // The generic modifier codes stand for either key.
  if (vk == 0x10) keysyms.push_back(XK_Shift_R);
  if (vk == 0x11) keysyms.push_back(XK_Control_R);
  if (vk == 0x12) keysyms.push_back(XK_Alt_R);
  return keysyms;
}

ControlKey ControlKeyOfKeysym(KeySym keysym) {
  if (keysym >= XK_0 && keysym <= XK_9) return {static_cast<std::uint16_t>(keysym), false};
  if (keysym >= XK_a && keysym <= XK_z)
    return {static_cast<std::uint16_t>('A' + (keysym - XK_a)), false};
  if (keysym >= XK_A && keysym <= XK_Z) return {static_cast<std::uint16_t>(keysym), false};
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return {static_cast<std::uint16_t>(0x60 + (keysym - XK_KP_0)), false};
  if (keysym >= XK_F1 && keysym <= XK_F24)
    return {static_cast<std::uint16_t>(0x70 + (keysym - XK_F1)), false};
  for (std::size_t digit = 0; digit < kShiftedDigits.size(); ++digit)
    if (kShiftedDigits[digit] == keysym) return {static_cast<std::uint16_t>('0' + digit), false};
  for (const KeySymbol& symbol : kSymbols) {
    if (symbol.keysym != keysym) continue;
    if (IsModifierCode(symbol.vk)) return {};
    return {symbol.vk, symbol.extended};
  }
  return {};
}

ControlKey ControlKeyOfKeycode(unsigned keycode) {
  std::string error;
  const DisplayPtr display = OpenDisplay(error);
  if (!display) {
    Log(LogLevel::kWarning, "cannot read the keyboard mapping: " + error);
    return {};
  }
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display.get(), &minCode, &maxCode);
  if (keycode < static_cast<unsigned>(minCode) || keycode > static_cast<unsigned>(maxCode))
    return {};
  int perCode = 0;
  KeySym* keysyms = XGetKeyboardMapping(display.get(), static_cast<KeyCode>(keycode), 1, &perCode);
  if (keysyms == nullptr) return {};
  ControlKey key;
  for (int i = 0; i < perCode && key.vk == 0; ++i)
    key = ControlKeyOfKeysym(keysyms[i]);
  XFree(keysyms);
  return key;
}

}  // namespace korvane::platform
