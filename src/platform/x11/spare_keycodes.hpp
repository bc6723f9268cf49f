// Keycodes without any keysym, lent to characters the active layout does
// not have: such a keycode is mapped to the character's keysym for the
// moment, in every group and level, so modifiers and layout never change
// what it types.
//
// Clients do not read a key's keysym when it is pressed but when they get
// to it, from their copy of the mapping, which they refresh on a mapping
// change from the server's mapping of that moment. A keycode mapped again
// before a client has read its last press would make that press type the
// later keysym (or nothing), so a keycode is changed only after a rest, and
// some clients (those that follow the mapping on another thread, as Wine
// does) are given a moment to take a change before its key arrives.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <vector>

#include "platform/x11/x11_util.hpp"

namespace korvane::platform {

class SpareKeycodes {
 public:
  using Clock = std::chrono::steady_clock;

  // How long a keycode rests after its last key before it is mapped again
  // or cleared, and how long a mapping change is given before its key.
  static constexpr std::chrono::milliseconds kRest{300};
  static constexpr std::chrono::milliseconds kSettle{10};

  explicit SpareKeycodes(Display* display) : display_(display) {}

  // Finds the keycodes that are empty now (the mapping may have changed
  // since the last run).
  void Find();
  // A keycode that types `keysym`: one mapped to it already, else the one
  // that rests longest, mapped to it. 0 when the server refuses every
  // change (logged). May wait for a keycode's rest to end.
  KeyCode Lend(KeySym keysym, XErrorTrap& trap);
  // Whether the keycode is one of the spare ones (mapped or not).
  bool Owns(KeyCode code) const;
  // The key of a lent keycode was released now.
  void Released(KeyCode code);
  // Clears every keycode mapped during the run, after its rest. With `now`
  // (the process is being stopped) it does not wait.
  void Clear(XErrorTrap& trap, bool now = false);

 private:
  struct Spare {
    KeyCode code;
    KeySym keysym = NoSymbol;
    Clock::time_point lastUse{};
    bool refused = false;
  };
  bool Map(Spare& spare, KeySym keysym, XErrorTrap& trap);

  Display* display_;
  std::vector<Spare> spares_;
  int keysymsPerKeycode_ = 1;
};

}  // namespace korvane::platform
