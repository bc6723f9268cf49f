/*
 * Builds four lookup tables from one snapshot of the live XKB keymap and the active group, and
 * answers queries from them until the next Read. Read scans each keycode once. For each keysym it
 * records the key that shows it lowest across all groups, favouring the active group. It records
 * which modifier bits each key sets while held, and one key for each single modifier bit. Finally
 * it lists every way the active group types each keysym: key, level modifiers and key-type mask.
 */
#include "platform/x11/x11_keymap.hpp"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <bit>
#include <memory>

namespace korvane::platform {
namespace {

// Deleter for the XkbGetMap result, so the whole description is freed on every return from Read.
struct XkbFree {
  void operator()(XkbDescPtr xkb) const { XkbFreeKeyboard(xkb, 0, True); }
};

// The group a key shows while `group` is the active one: keys with fewer
// groups wrap, clamp or redirect it as they say.
int EffectiveGroup(XkbDescPtr xkb, int code, int group) {
  // Example: a key with 2 groups while group 3 is active wraps to 3 % 2 = 1, clamps to 1, or
  // redirects to its target group (0 when the target is out of range); -1 means the key has no
  // symbols at all.
  const int groups = XkbKeyNumGroups(xkb, code);
  if (groups == 0) return -1;
  if (group < groups) return group;
  const unsigned char info = XkbKeyGroupInfo(xkb, code);
  switch (XkbOutOfRangeGroupAction(info)) {
    case XkbRedirectIntoRange: {
      const int target = XkbOutOfRangeGroupNumber(info);
      return target < groups ? target : 0;
    }
    case XkbClampIntoRange:
      return groups - 1;
    default:
      return group % groups;
  }
}

// The modifier sets that select `level` of a key type, as XKB matches
// them: the held modifiers within the type's mask equal an active entry's.
std::vector<unsigned> ModifiersForLevel(const XkbKeyTypeRec& type, int level) {
  std::vector<unsigned> sets;
  bool noneTaken = false;
  for (int i = 0; i < type.map_count; ++i) {
    const XkbKTMapEntryRec& entry = type.map[i];
    if (!entry.active) continue;
    // An active entry with an empty mask means no held modifier selects level 0 by default.
    if (entry.mods.mask == 0) noneTaken = true;
    if (entry.level == level) sets.push_back(entry.mods.mask);
  }
  // XKB falls back to level 0 when no entry matches, so the empty set reaches level 0 unless an
  // entry already claims it for another level.
  if (level == 0 && !noneTaken) sets.push_back(0);
  // Fewest modifier bits first, so callers try the stroke that presses the fewest extra keys.
  std::sort(sets.begin(), sets.end(),
            [](unsigned a, unsigned b) { return std::popcount(a) < std::popcount(b); });
  return sets;
}

// The modifiers a key sets while held, from its first action.
unsigned HeldModifiers(XkbDescPtr xkb, int code) {
  if (!XkbKeyHasActions(xkb, code)) return 0;
  const XkbAction* action = XkbKeyActionEntry(xkb, code, 0, 0);
  if (action == nullptr || action->type != XkbSA_SetMods) return 0;
  // With UseModMapMods the key sets its own modmap bits, not the mask written in the action.
  return (action->mods.flags & XkbSA_UseModMapMods) != 0 ? xkb->map->modmap[code]
                                                         : action->mods.mask;
}

}  // namespace

bool X11Keymap::Read(Display* display) {
  keys_.clear();
  strokes_.clear();
  modifierKeys_.clear();
  modifiersOf_.clear();
  XkbStateRec state{};
  // Only state.group is used: the active layout group that the scores and strokes are measured
  // against.
  XkbGetState(display, XkbUseCoreKbd, &state);
  const std::unique_ptr<XkbDescRec, XkbFree> xkb(XkbGetMap(
      display, XkbAllClientInfoMask | XkbKeyActionsMask | XkbKeyBehaviorsMask, XkbUseCoreKbd));
  if (!xkb) return false;
  XkbDescPtr desc = xkb.get();

  std::map<KeySym, int> rank;  // active group before others, lower levels first
  for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
    const int groups = XkbKeyNumGroups(desc, code);
    for (int group = 0; group < groups; ++group) {
      const int width = XkbKeyGroupWidth(desc, code, group);
      for (int level = 0; level < width; ++level) {
        const KeySym keysym = XkbKeySymEntry(desc, code, level, group);
        if (keysym == NoSymbol) continue;
        // Example: a keysym on level 1 of the active group scores 1 and beats level 0 of another
        // group, which scores 100. On equal scores the lower keycode stays, because the test is
        // strict.
        const int score = (group == state.group ? 0 : 100) + level;
        const auto known = rank.find(keysym);
        if (known == rank.end() || score < known->second) {
          rank[keysym] = score;
          keys_[keysym] = static_cast<KeyCode>(code);
        }
      }
    }

    const unsigned held = HeldModifiers(desc, code);
    if (held != 0) {
      modifiersOf_[static_cast<KeyCode>(code)] = held;
      // Prefer the left-hand keys, the lower keycodes.
      if (std::popcount(held) == 1 && !modifierKeys_.contains(held))
        modifierKeys_[held] = static_cast<KeyCode>(code);
      continue;  // a modifier key types no character
    } else if (desc->map->modmap[code] != 0) {
      modifiersOf_[static_cast<KeyCode>(code)] = desc->map->modmap[code];
    }

    const int group = EffectiveGroup(desc, code, state.group);
    if (group < 0) continue;
    const XkbKeyTypeRec& type = *XkbKeyKeyType(desc, code, group);
    for (int level = 0; level < type.num_levels; ++level) {
      const KeySym keysym = XkbKeySymEntry(desc, code, level, group);
      if (keysym == NoSymbol) continue;
      for (unsigned modifiers : ModifiersForLevel(type, level)) {
        // relevant is the key type's whole mask, so the typing side can tell which held modifiers
        // would change the level.
        strokes_[keysym].push_back({static_cast<KeyCode>(code), modifiers, type.mods.mask});
      }
    }
  }
  for (auto& [keysym, strokes] : strokes_) {
    // The sort is stable, so strokes with equal modifier counts keep keycode order and the order
    // ModifiersForLevel gave.
    std::stable_sort(strokes.begin(), strokes.end(), [](const KeyStroke& a, const KeyStroke& b) {
      return std::popcount(a.modifiers) < std::popcount(b.modifiers);
    });
  }
  return true;
}

KeyCode X11Keymap::KeyOf(KeySym keysym) const {
  const auto known = keys_.find(keysym);
  // 0 stands for no key.
  return known != keys_.end() ? known->second : 0;
}

const std::vector<KeyStroke>& X11Keymap::StrokesOf(KeySym keysym) const {
  // A static empty vector, so the returned reference outlives the call for keysyms the active
  // group lacks.
  static const std::vector<KeyStroke> none;
  const auto known = strokes_.find(keysym);
  return known != strokes_.end() ? known->second : none;
}

KeyCode X11Keymap::ModifierKey(unsigned modifier) const {
  const auto known = modifierKeys_.find(modifier);
  return known != modifierKeys_.end() ? known->second : 0;
}

unsigned X11Keymap::ModifiersOf(KeyCode code) const {
  const auto known = modifiersOf_.find(code);
  return known != modifiersOf_.end() ? known->second : 0;
}

}  // namespace korvane::platform
