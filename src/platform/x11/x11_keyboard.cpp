#include "platform/x11/x11_keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/x11/x11_foreground.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

KeySym KeysymOfVirtualKey(std::uint16_t key) {
  if (key >= '0' && key <= '9') return XK_0 + (key - '0');
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) return XK_KP_0 + (key - vk::kNumpad0);
  if (key >= vk::kF1 && key <= vk::kF1 + 11) return XK_F1 + (key - vk::kF1);
  switch (key) {
    case vk::kBack:
      return XK_BackSpace;
    case vk::kTab:
      return XK_Tab;
    case vk::kReturn:
      return XK_Return;
    case vk::kShift:
      return XK_Shift_L;
    case vk::kControl:
      return XK_Control_L;
    case vk::kMenu:
      return XK_Alt_L;
    case vk::kSpace:
      return XK_space;
    case vk::kPrior:
      return XK_Prior;
    case vk::kNext:
      return XK_Next;
    case vk::kEnd:
      return XK_End;
    case vk::kHome:
      return XK_Home;
    case vk::kLeft:
      return XK_Left;
    case vk::kUp:
      return XK_Up;
    case vk::kRight:
      return XK_Right;
    case vk::kDown:
      return XK_Down;
    case vk::kInsert:
      return XK_Insert;
    case vk::kDelete:
      return XK_Delete;
    case vk::kLWin:
      return XK_Super_L;
    default:
      return NoSymbol;
  }
}

// The keysym that types a character: Latin-1 keysyms are their code
// points, the control characters of text their keys, the rest Unicode.
KeySym KeysymOfCharacter(char32_t c) {
  switch (c) {
    case 0x08:
      return XK_BackSpace;
    case 0x09:
      return XK_Tab;
    case 0x0A:
    case 0x0D:
      return XK_Return;
    case 0x1B:
      return XK_Escape;
    case 0x7F:
      return XK_Delete;
    default:
      break;
  }
  if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return c;
  return 0x01000000 + c;
}

class X11Keyboard final : public KeyboardSink {
 public:
  explicit X11Keyboard(DisplayPtr display) : display_(std::move(display)) {}
  ~X11Keyboard() override { RestoreSpareKeycodes(); }

  void BeginRun() override;
  void EndRun() override;
  void KeyDown(std::uint16_t key, bool extended) override;
  void KeyUp(std::uint16_t key, bool extended) override;
  void Unicode(char16_t unit, bool up) override;
  void WinKey(bool up) override { SendVirtualKey(vk::kLWin, up); }
  void Pause(std::int32_t milliseconds) override;
  std::u16string ForegroundTitle() override;

 private:
  struct SpareKey {
    KeyCode code;
    KeySym keysym = NoSymbol;
    std::uint64_t lastUse = 0;
  };
  // Alt held for a numeric-pad code: not sent until something else shows
  // it was meant as a modifier.
  enum class AltState { kUp, kPending, kSent, kComposing };

  void Flush() { XFlush(display_.get()); }
  void ReadKeymap();
  KeyCode KeycodeOf(KeySym keysym);
  KeyCode SpareKeycodeFor(KeySym keysym);
  void FindSpareKeycodes();
  void RestoreSpareKeycodes();
  void SendVirtualKey(std::uint16_t key, bool up);
  void TypeCharacter(char32_t c, bool up);
  void SendPendingAlt();
  void ComposeAltCode();

  DisplayPtr display_;
  std::unique_ptr<XErrorTrap> trap_;
  std::map<KeySym, KeyCode> keycodes_;  // the live keymap, best key per keysym
  std::map<std::uint16_t, KeyCode> pressed_;
  std::vector<SpareKey> spares_;
  std::uint64_t uses_ = 0;
  int keysymsPerKeycode_ = 0;
  unsigned savedLocks_ = 0;
  unsigned touchedLocks_ = 0;
  AltState alt_ = AltState::kUp;
  std::string altDigits_;
  char16_t highSurrogate_ = 0;
  KeyCode characterCode_ = 0;
};

void X11Keyboard::ReadKeymap() {
  keycodes_.clear();
  Display* display = display_.get();
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  XkbDescPtr xkb = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
  if (xkb == nullptr) return;
  // Rank: active group before other groups, lower levels before higher.
  std::map<KeySym, int> rank;
  for (int code = xkb->min_key_code; code <= xkb->max_key_code; ++code) {
    const int groups = XkbKeyNumGroups(xkb, code);
    for (int group = 0; group < groups; ++group) {
      const int width = XkbKeyGroupWidth(xkb, code, group);
      for (int level = 0; level < width; ++level) {
        const KeySym keysym = XkbKeySymEntry(xkb, code, level, group);
        if (keysym == NoSymbol) continue;
        const int score = (group == state.group ? 0 : 100) + level;
        const auto known = rank.find(keysym);
        if (known == rank.end() || score < known->second) {
          rank[keysym] = score;
          keycodes_[keysym] = static_cast<KeyCode>(code);
        }
      }
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
}

// Keycodes without any keysym, found anew for every run: the keymap may
// have changed since the last one.
void X11Keyboard::FindSpareKeycodes() {
  spares_.clear();
  Display* display = display_.get();
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode), maxCode - minCode + 1,
                                    &keysymsPerKeycode_);
  if (map == nullptr) return;
  for (int code = maxCode; code >= minCode; --code) {
    const KeySym* syms = map + (code - minCode) * keysymsPerKeycode_;
    bool empty = true;
    for (int i = 0; i < keysymsPerKeycode_; ++i)
      empty = empty && syms[i] == NoSymbol;
    if (empty) spares_.push_back({static_cast<KeyCode>(code)});
    if (spares_.size() == 16) break;
  }
  XFree(map);
}

void X11Keyboard::RestoreSpareKeycodes() {
  std::vector<KeySym> none(static_cast<size_t>(std::max(keysymsPerKeycode_, 1)), NoSymbol);
  for (SpareKey& spare : spares_) {
    if (spare.keysym == NoSymbol) continue;
    XChangeKeyboardMapping(display_.get(), spare.code, keysymsPerKeycode_, none.data(), 1);
    spare.keysym = NoSymbol;
  }
  XSync(display_.get(), False);
}

KeyCode X11Keyboard::SpareKeycodeFor(KeySym keysym) {
  if (spares_.empty()) return 0;
  SpareKey* chosen = &spares_.front();
  for (SpareKey& spare : spares_) {
    if (spare.keysym == keysym) {
      chosen = &spare;
      break;
    }
    if (spare.lastUse < chosen->lastUse) chosen = &spare;
  }
  chosen->lastUse = ++uses_;
  if (chosen->keysym != keysym) {
    // Every column the same keysym: every group and level types it.
    std::vector<KeySym> syms(static_cast<size_t>(keysymsPerKeycode_), keysym);
    XChangeKeyboardMapping(display_.get(), chosen->code, keysymsPerKeycode_, syms.data(), 1);
    XSync(display_.get(), False);
    chosen->keysym = keysym;
  }
  return chosen->code;
}

KeyCode X11Keyboard::KeycodeOf(KeySym keysym) {
  if (keysym == NoSymbol) return 0;
  const auto known = keycodes_.find(keysym);
  return known != keycodes_.end() ? known->second : SpareKeycodeFor(keysym);
}

void X11Keyboard::BeginRun() {
  trap_ = std::make_unique<XErrorTrap>(display_.get());
  ReadKeymap();
  FindSpareKeycodes();
  Display* display = display_.get();
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  savedLocks_ = state.locked_mods;
  const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
  touchedLocks_ = LockMask | numLock;
  // Caps Lock off, so characters keep their case; Num Lock on, so the
  // numeric pad types digits.
  XkbLockModifiers(display, XkbUseCoreKbd, touchedLocks_, numLock);
  XSync(display, False);
  alt_ = AltState::kUp;
}

void X11Keyboard::EndRun() {
  // An Alt the script leaves down stays down, as written.
  if (alt_ == AltState::kPending || alt_ == AltState::kComposing) SendPendingAlt();
  XSync(display_.get(), False);
  // Give clients time to read the characters before their keys change back.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  RestoreSpareKeycodes();
  XkbLockModifiers(display_.get(), XkbUseCoreKbd, touchedLocks_, savedLocks_ & touchedLocks_);
  XSync(display_.get(), False);
  trap_.reset();
}

void X11Keyboard::SendVirtualKey(std::uint16_t key, bool up) {
  KeyCode code = 0;
  if (up) {
    const auto down = pressed_.find(key);
    if (down != pressed_.end()) {
      code = down->second;
      pressed_.erase(down);
    }
  }
  if (code == 0) code = KeycodeOf(KeysymOfVirtualKey(key));
  if (code == 0) return;
  if (!up) pressed_[key] = code;
  XTestFakeKeyEvent(display_.get(), code, up ? False : True, CurrentTime);
  Flush();
}

void X11Keyboard::SendPendingAlt() {
  alt_ = AltState::kSent;
  SendVirtualKey(vk::kMenu, false);
}

void X11Keyboard::ComposeAltCode() {
  // Windows: a leading 0 picks the ANSI code page (1252), else the OEM one.
  static const AnsiCodePage ansi("CP1252");
  static const AnsiCodePage oem("CP437");
  unsigned value = 0;
  for (char digit : altDigits_)
    value = (value * 10 + static_cast<unsigned>(digit - '0')) % 256;
  const AnsiCodePage& codePage = altDigits_.front() == '0' ? ansi : oem;
  const char32_t c = codePage.ToUnit(static_cast<std::uint8_t>(value));
  TypeCharacter(c, false);
  TypeCharacter(c, true);
  altDigits_.clear();
}

void X11Keyboard::KeyDown(std::uint16_t key, bool /*extended*/) {
  const bool numpadDigit = key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9;
  if (key == vk::kMenu) {
    if (alt_ == AltState::kUp) alt_ = AltState::kPending;
    return;
  }
  if (numpadDigit && (alt_ == AltState::kPending || alt_ == AltState::kComposing)) {
    alt_ = AltState::kComposing;
    altDigits_.push_back(static_cast<char>('0' + (key - vk::kNumpad0)));
    return;
  }
  if (alt_ == AltState::kPending || alt_ == AltState::kComposing) {
    altDigits_.clear();
    SendPendingAlt();
  }
  SendVirtualKey(key, false);
}

void X11Keyboard::KeyUp(std::uint16_t key, bool /*extended*/) {
  const bool numpadDigit = key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9;
  if (key == vk::kMenu) {
    if (alt_ == AltState::kComposing && !altDigits_.empty()) {
      ComposeAltCode();
    } else if (alt_ == AltState::kPending) {
      SendPendingAlt();  // a lone tap of Alt
      SendVirtualKey(vk::kMenu, true);
    } else if (alt_ == AltState::kSent) {
      SendVirtualKey(vk::kMenu, true);
    }
    alt_ = AltState::kUp;
    return;
  }
  if (numpadDigit && alt_ == AltState::kComposing) return;
  SendVirtualKey(key, true);
}

void X11Keyboard::TypeCharacter(char32_t c, bool up) {
  if (!up) characterCode_ = SpareKeycodeFor(KeysymOfCharacter(c));
  if (characterCode_ == 0) return;
  XTestFakeKeyEvent(display_.get(), characterCode_, up ? False : True, CurrentTime);
  Flush();
}

void X11Keyboard::Unicode(char16_t unit, bool up) {
  if (alt_ == AltState::kPending || alt_ == AltState::kComposing) {
    altDigits_.clear();
    SendPendingAlt();
  }
  if (unit >= 0xD800 && unit <= 0xDBFF) {  // the first half of a pair waits
    if (!up) highSurrogate_ = unit;
    return;
  }
  char32_t c = unit;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (highSurrogate_ == 0) return;
    c = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
    if (up) highSurrogate_ = 0;
  }
  TypeCharacter(c, up);
}

void X11Keyboard::Pause(std::int32_t milliseconds) {
  Flush();
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::u16string X11Keyboard::ForegroundTitle() {
  if (auto title = ForegroundTitleOverride()) return *title;
  const auto titles = X11ForegroundWindowTitles(display_.get());
  return titles.empty() ? std::u16string() : titles.front();
}

}  // namespace

std::unique_ptr<KeyboardSink> OpenX11Keyboard(std::string& error) {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    error = std::string("cannot open the X display ") +
            (name != nullptr ? name : "(DISPLAY is not set)");
    return nullptr;
  }
  int event = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &event, &errorBase, &major, &minor)) {
    error = "the X display has no XTest extension";
    return nullptr;
  }
  int opcode = 0;
  major = XkbMajorVersion;
  minor = XkbMinorVersion;
  if (!XkbQueryExtension(display.get(), &opcode, &event, &errorBase, &major, &minor)) {
    error = "the X display has no XKB extension";
    return nullptr;
  }
  return std::make_unique<X11Keyboard>(std::move(display));
}

}  // namespace korvane::platform
