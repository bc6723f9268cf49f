#include "platform/x11/x11_keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <bit>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/common/stop_signal.hpp"
#include "platform/x11/spare_keycodes.hpp"
#include "platform/x11/virtual_key_symbols.hpp"
#include "platform/x11/x11_keymap.hpp"
#include "platform/x11/x11_util.hpp"

namespace korvane::platform {
namespace {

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
  X11Keyboard(DisplayPtr display, int xkbEventBase, const StopSignal* stop)
      : display_(std::move(display)),
        xkbEventBase_(xkbEventBase),
        trap_(display_.get()),
        spares_(display_.get()),
        stop_(stop) {
    // Told when the operator switches the layout group during a run.
    XkbSelectEventDetails(display_.get(), XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                          XkbGroupStateMask);
  }
  ~X11Keyboard() override {
    if (running_) Restore(true);
  }

  void BeginRun() override;
  void EndRun() override;
  void KeyDown(std::uint16_t key, bool /*extended*/) override {
    if (!Stopped()) SendVirtualKey(key, false);
  }
  void KeyUp(std::uint16_t key, bool /*extended*/) override {
    if (!Stopped()) SendVirtualKey(key, true);
  }
  void Unicode(char16_t unit, bool up) override;
  void WinKey(bool up) override {
    if (!Stopped()) SendVirtualKey(vk::kLWin, up);
  }
  void Pause(std::int32_t milliseconds) override;
  bool Stopped() const override { return stop_ != nullptr && stop_->Requested(); }

 private:
  // The key of the character being typed, and the modifier keys pressed
  // for its level.
  struct CharacterKey {
    KeyCode code = 0;
    bool spare = false;
    std::vector<KeyCode> modifiers;
  };

  void Press(KeyCode code, bool up) {
    XTestFakeKeyEvent(display_.get(), code, up ? False : True, CurrentTime);
  }
  unsigned HeldModifiers() const;
  // Reads the keymap again when the layout group changed since it was read.
  void FollowGroup();
  void SendVirtualKey(std::uint16_t key, bool up);
  void TypeCharacter(char32_t c, bool up);
  CharacterKey KeyForCharacter(KeySym keysym);
  // Releases every key still down and puts back what the run changed;
  // `interrupted` does not wait for clients.
  void Restore(bool interrupted);

  DisplayPtr display_;
  int xkbEventBase_;
  XErrorTrap trap_;
  X11Keymap keymap_;
  SpareKeycodes spares_;
  const StopSignal* stop_;
  std::map<std::uint16_t, KeyCode> pressed_;  // virtual keys the script holds down
  CharacterKey character_;
  unsigned lockedModifiers_ = 0;  // during the run
  unsigned otherModifiers_ = 0;   // held outside the script when the run began
  unsigned savedLocks_ = 0;
  unsigned touchedLocks_ = 0;
  char16_t highSurrogate_ = 0;
  bool running_ = false;
};

void X11Keyboard::BeginRun() {
  if (Stopped()) return;
  Display* display = display_.get();
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  savedLocks_ = state.locked_mods;
  const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
  touchedLocks_ = LockMask | numLock;
  // Caps Lock off, so levels are chosen by modifiers alone; Num Lock on, so
  // the numeric pad types digits.
  XkbLockModifiers(display, XkbUseCoreKbd, touchedLocks_, numLock);
  XkbGetState(display, XkbUseCoreKbd, &state);
  lockedModifiers_ = state.locked_mods;
  otherModifiers_ = state.base_mods | state.latched_mods;
  FollowGroup();  // events from before the run are old news
  keymap_.Read(display);
  spares_.Find();
  running_ = true;
}

void X11Keyboard::EndRun() {
  if (running_) Restore(Stopped());
}

void X11Keyboard::Restore(bool interrupted) {
  Display* display = display_.get();
  if (interrupted && character_.code != 0) TypeCharacter(0, true);
  // Keys the script pressed and never let go would stay down in the
  // operator's session after the run.
  for (const auto& [key, code] : pressed_) {
    Press(code, true);
    if (spares_.Owns(code)) spares_.Released(code);
  }
  pressed_.clear();
  XSync(display, False);
  spares_.Clear(trap_, interrupted);
  XkbLockModifiers(display, XkbUseCoreKbd, touchedLocks_, savedLocks_ & touchedLocks_);
  XSync(display, False);
  running_ = false;
}

unsigned X11Keyboard::HeldModifiers() const {
  unsigned held = lockedModifiers_ | otherModifiers_;
  for (const auto& [key, code] : pressed_)
    held |= keymap_.ModifiersOf(code);
  return held;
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
  if (code == 0) {
    const KeySym keysym = KeysymOfVirtualKey(key);
    FollowGroup();
    code = keymap_.KeyOf(keysym);
    if ((code == 0 || spares_.Owns(code)) && keysym != NoSymbol) code = spares_.Lend(keysym, trap_);
  }
  if (code == 0) return;
  if (!up) pressed_[key] = code;
  Press(code, up);
  XFlush(display_.get());
  if (up && spares_.Owns(code)) spares_.Released(code);
}

void X11Keyboard::FollowGroup() {
  bool changed = false;
  while (XPending(display_.get()) > 0) {
    XEvent event;
    XNextEvent(display_.get(), &event);
    if (event.type != xkbEventBase_) continue;
    const XkbEvent& xkb = reinterpret_cast<XkbEvent&>(event);
    changed = changed ||
              (xkb.any.xkb_type == XkbStateNotify && (xkb.state.changed & XkbGroupStateMask) != 0);
  }
  if (changed && running_) keymap_.Read(display_.get());
}

X11Keyboard::CharacterKey X11Keyboard::KeyForCharacter(KeySym keysym) {
  FollowGroup();
  const unsigned held = HeldModifiers();
  for (const KeyStroke& stroke : keymap_.StrokesOf(keysym)) {
    if (spares_.Owns(stroke.code)) continue;  // lent: its mapping is ours, for the moment
    // A held modifier that the level does not want would choose another.
    if ((held & stroke.relevant & ~stroke.modifiers) != 0) continue;
    CharacterKey key{stroke.code, false, {}};
    bool pressable = true;
    for (unsigned needed = stroke.modifiers & ~held; needed != 0; needed &= needed - 1) {
      const KeyCode modifier = keymap_.ModifierKey(needed & -needed);
      pressable = pressable && modifier != 0;
      key.modifiers.push_back(modifier);
    }
    if (pressable) return key;
  }
  return {spares_.Lend(keysym, trap_), true, {}};
}

void X11Keyboard::TypeCharacter(char32_t c, bool up) {
  if (!up) {
    if (character_.code != 0) TypeCharacter(0, true);
    character_ = KeyForCharacter(KeysymOfCharacter(c));
    if (character_.code == 0) return;
    for (KeyCode modifier : character_.modifiers)
      Press(modifier, false);
    Press(character_.code, false);
  } else {
    if (character_.code == 0) return;
    Press(character_.code, true);
    for (auto modifier = character_.modifiers.rbegin(); modifier != character_.modifiers.rend();
         ++modifier) {
      Press(*modifier, true);
    }
    if (character_.spare) spares_.Released(character_.code);
    character_ = {};
  }
  XFlush(display_.get());
}

void X11Keyboard::Unicode(char16_t unit, bool up) {
  if (Stopped()) return;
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
  XFlush(display_.get());
  if (milliseconds <= 0) return;
  const std::chrono::milliseconds time(milliseconds);
  if (stop_ != nullptr) {
    stop_->WaitFor(time);
  } else {
    std::this_thread::sleep_for(time);
  }
}

}  // namespace

std::unique_ptr<KeyboardSink> OpenX11Keyboard(std::string& error, const StopSignal* stop) {
  DisplayPtr display = OpenDisplay(error);
  if (!display) return nullptr;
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
  return std::make_unique<X11Keyboard>(std::move(display), event, stop);
}

}  // namespace korvane::platform
