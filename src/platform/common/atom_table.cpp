/*
 * Keeps a thread-safe, reference-counted table of names and their atoms, with one map from atom to
 * entry and one from folded name to atom. Add, Delete and the lookups all hold mutex_, and Add and
 * Delete always change both maps together.
 */
#include "platform/common/atom_table.hpp"

namespace korvane::platform {

// Only ASCII letters are folded, so other letters compare case-sensitively.
std::u16string AtomTable::Key(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return key;
}

std::uint16_t AtomTable::Add(std::u16string_view name) {
  // Rejected names take no lock and add no reference.
  if (name.empty() || name.size() > kMaxName) return 0;
  std::lock_guard lock(mutex_);
  std::u16string key = Key(name);
  if (const auto found = byKey_.find(key); found != byKey_.end()) {
    ++atoms_[found->second].references;
    return found->second;
  }
  // The lowest free atom, so that freed atoms are used again.
  std::uint32_t atom = kFirstAtom;
  // atoms_ is ordered, so the first gap is found by walking up from kFirstAtom: with C000, C001
  // and C003 taken, C002 is given.
  for (const auto& [taken, entry] : atoms_) {
    if (taken != atom) break;
    ++atom;
  }
  // atom is 32-bit, so a full table reaches 0x10000 here instead of wrapping to 0.
  if (atom > kLastAtom) return 0;
  const auto value = static_cast<std::uint16_t>(atom);
  byKey_.emplace(key, value);
  atoms_.emplace(value, Entry{std::move(key), 1});
  return value;
}

std::uint16_t AtomTable::Find(std::u16string_view name) const {
  std::lock_guard lock(mutex_);
  const auto found = byKey_.find(Key(name));
  return found == byKey_.end() ? 0 : found->second;
}

std::uint16_t AtomTable::Delete(std::uint16_t atom) {
  std::lock_guard lock(mutex_);
  const auto found = atoms_.find(atom);
  // An unknown atom is handed back unchanged, telling the caller nothing was dropped.
  if (found == atoms_.end()) return atom;
  if (--found->second.references == 0) {
    // The name goes with the last reference, so Find and Add stop seeing it.
    byKey_.erase(found->second.key);
    atoms_.erase(found);
  }
  return 0;
}

int AtomTable::References(std::uint16_t atom) const {
  std::lock_guard lock(mutex_);
  const auto found = atoms_.find(atom);
  return found == atoms_.end() ? 0 : found->second.references;
}

}  // namespace korvane::platform
