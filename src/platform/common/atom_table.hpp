// A table of named atoms with reference counts, as the system's global
// atom table keeps them: adding a name that is there gives its atom again
// and one more reference; deleting drops one, and the atom goes with its
// last reference. Names compare without regard to ASCII case.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace korvane::platform {

class AtomTable {
 public:
  // Atoms of names lie in [kFirstAtom, kLastAtom].
  static constexpr std::uint16_t kFirstAtom = 0xC000;
  static constexpr std::uint16_t kLastAtom = 0xFFFF;
  // Longest name an atom takes.
  static constexpr std::size_t kMaxName = 255;

  // The name's atom with one more reference; 0 for an empty or too long
  // name, or when every atom is taken.
  std::uint16_t Add(std::u16string_view name);
  // The name's atom, or 0; no reference is added.
  std::uint16_t Find(std::u16string_view name) const;
  // Drops one reference: 0 when done, the atom itself when there was none.
  std::uint16_t Delete(std::uint16_t atom);
  // References the atom holds; 0 when it does not exist.
  int References(std::uint16_t atom) const;

 private:
  struct Entry {
    std::u16string key;  // the name folded to upper case
    int references = 0;
  };
  static std::u16string Key(std::u16string_view name);

  mutable std::mutex mutex_;
  std::map<std::uint16_t, Entry> atoms_;
  std::map<std::u16string, std::uint16_t> byKey_;
};

}  // namespace korvane::platform
