#include "platform/x11/spare_keycodes.hpp"

#include <algorithm>
#include <thread>

#include "platform/common/log.hpp"

namespace korvane::platform {

void SpareKeycodes::Find() {
  spares_.clear();
  int minCode = 0, maxCode = 0;
  XDisplayKeycodes(display_, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(minCode), maxCode - minCode + 1,
                                    &keysymsPerKeycode_);
  if (map == nullptr) return;
  for (int code = maxCode; code >= minCode; --code) {
    const KeySym* syms = map + (code - minCode) * keysymsPerKeycode_;
    if (std::all_of(syms, syms + keysymsPerKeycode_, [](KeySym s) { return s == NoSymbol; }))
      spares_.push_back({static_cast<KeyCode>(code)});
  }
  XFree(map);
}

bool SpareKeycodes::Map(Spare& spare, KeySym keysym, XErrorTrap& trap) {
  std::vector<KeySym> syms(static_cast<size_t>(keysymsPerKeycode_), keysym);
  XChangeKeyboardMapping(display_, spare.code, keysymsPerKeycode_, syms.data(), 1);
  std::string error;
  if (trap.ErrorSeen(&error)) {  // syncs: clients are told before any key follows
    Log(LogLevel::kWarning,
        "X server refused to map keycode " + std::to_string(spare.code) + " for typing: " + error);
    spare.refused = true;
    return false;
  }
  spare.keysym = keysym;
  return true;
}

KeyCode SpareKeycodes::Lend(KeySym keysym, XErrorTrap& trap) {
  for (Spare& spare : spares_) {
    if (spare.keysym == keysym && !spare.refused) return spare.code;
  }
  for (;;) {
    Spare* chosen = nullptr;
    for (Spare& spare : spares_) {
      if (!spare.refused && (chosen == nullptr || spare.lastUse < chosen->lastUse)) chosen = &spare;
    }
    if (chosen == nullptr) {
      Log(LogLevel::kError, "no keycode can be mapped for typing: a character is left out");
      return 0;
    }
    std::this_thread::sleep_until(chosen->lastUse + kRest);
    if (!Map(*chosen, keysym, trap)) continue;
    chosen->lastUse = Clock::now();
    std::this_thread::sleep_for(kSettle);
    return chosen->code;
  }
}

bool SpareKeycodes::Owns(KeyCode code) const {
  return std::any_of(spares_.begin(), spares_.end(),
                     [code](const Spare& spare) { return spare.code == code; });
}

void SpareKeycodes::Released(KeyCode code) {
  for (Spare& spare : spares_) {
    if (spare.code == code) spare.lastUse = Clock::now();
  }
}

void SpareKeycodes::Clear(XErrorTrap& trap, bool now) {
  std::vector<KeySym> none(static_cast<size_t>(keysymsPerKeycode_), NoSymbol);
  for (Spare& spare : spares_) {
    if (spare.keysym == NoSymbol) continue;
    if (!now) std::this_thread::sleep_until(spare.lastUse + kRest);
    XChangeKeyboardMapping(display_, spare.code, keysymsPerKeycode_, none.data(), 1);
    spare.keysym = NoSymbol;
  }
  std::string error;
  if (trap.ErrorSeen(&error))
    Log(LogLevel::kWarning, "X server refused to clear keycodes: " + error);
}

}  // namespace korvane::platform
