// What the live XKB keymap of an X display offers for typing: which
// physical key carries a keysym, with which modifiers of its level, and
// which keys set a modifier while held.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <vector>

namespace korvane::platform {

// A key and the modifiers that select the level of the wanted keysym.
struct KeyStroke {
  KeyCode code = 0;
  unsigned modifiers = 0;
  // The modifiers that choose a level of this key at all (its key type's):
  // held ones outside `modifiers` would choose another level.
  unsigned relevant = 0;
};

class X11Keymap {
 public:
  // Reads the keymap and the active layout group; false when the server
  // sends none.
  bool Read(Display* display);

  // The key that carries the keysym, in the active group if it has one,
  // else in another, lowest level first; 0 for none. Windows' virtual keys
  // name physical keys, so shortcuts use this.
  KeyCode KeyOf(KeySym keysym) const;
  // The ways to type the keysym in the active group, fewest modifiers
  // first; empty when the active layout does not have it.
  const std::vector<KeyStroke>& StrokesOf(KeySym keysym) const;
  // A key that sets exactly this one modifier bit while held; 0 for none.
  KeyCode ModifierKey(unsigned modifier) const;
  // The modifier bits a key sets while held.
  unsigned ModifiersOf(KeyCode code) const;

 private:
  std::map<KeySym, KeyCode> keys_;
  std::map<KeySym, std::vector<KeyStroke>> strokes_;
  std::map<unsigned, KeyCode> modifierKeys_;
  std::map<KeyCode, unsigned> modifiersOf_;
};

}  // namespace korvane::platform
