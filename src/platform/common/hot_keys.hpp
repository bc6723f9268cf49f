// System-wide hot keys: key combinations that reach this program whichever
// window has the focus, registered under an identifier as Windows takes
// them (modifier flags and a virtual-key code), with the global atom table
// that hands out those identifiers, and the state of single keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/common/atom_table.hpp"

namespace korvane::platform {

// Modifier flags of a registration.
namespace hot_key_mod {
inline constexpr std::uint16_t kAlt = 1, kControl = 2, kShift = 4, kWin = 8;
}  // namespace hot_key_mod

class HotKeys {
 public:
  // Told the identifier of each press of a registered combination; a key
  // held down repeats its presses as the keyboard repeats it.
  using PressedHandler = std::function<void(std::uint16_t id)>;

  virtual ~HotKeys() = default;

  // Takes the combination for this program under `id`. False when it is
  // taken already, by this program or by another, when `id` is in use, or
  // when the keyboard has no key for `vk`.
  virtual bool Register(std::uint16_t id, std::uint16_t modifiers, std::uint16_t vk) = 0;
  // Gives the combination of `id` back; false when `id` is not registered.
  virtual bool Unregister(std::uint16_t id) = 0;
  // Whether the key of `vk` is held down right now (the left and right
  // modifier keys, 0xA0 to 0xA5, among others).
  virtual bool IsKeyDown(std::uint16_t vk) = 0;

  AtomTable& Atoms() { return atoms_; }

 private:
  AtomTable atoms_;
};

// The desktop's hot keys. Presses are read on a thread of the service's
// own and handed to `onPressed` there; the caller passes them on to its
// user-interface thread. Null with the reason in `error` when the desktop
// offers no hot keys.
std::unique_ptr<HotKeys> OpenHotKeys(HotKeys::PressedHandler onPressed, std::string& error);

}  // namespace korvane::platform
