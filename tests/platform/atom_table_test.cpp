// The atom table: references counted per name, names without regard to
// ASCII case, freed atoms used again.
#include "platform/common/atom_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvane::platform {
namespace {

TEST(AtomTable, CountsReferencesPerName) {
  AtomTable atoms;
  struct Step {
    enum { kAdd, kDelete } op;
    std::u16string name;   // kAdd
    std::uint16_t atom;    // kDelete: the atom; kAdd: what it gives
    std::uint16_t result;  // kDelete: what it gives
    int references;        // of `atom` afterwards
  };
  const std::vector<Step> steps = {
      {Step::kAdd, u"ED7D-00060070", 0xC000, 0, 1},
      {Step::kAdd, u"ed7d-00060070", 0xC000, 0, 2},  // the same name, another case
      {Step::kAdd, u"ED7D-00010041", 0xC001, 0, 1},
      {Step::kDelete, u"", 0xC000, 0, 1},
      {Step::kDelete, u"", 0xC000, 0, 0},            // the last reference takes the atom
      {Step::kDelete, u"", 0xC000, 0xC000, 0},       // nothing left to delete
      {Step::kAdd, u"ED7D-00020024", 0xC000, 0, 1},  // the lowest free atom again
      {Step::kAdd, u"", 0, 0, 0},
      {Step::kAdd, std::u16string(256, u'x'), 0, 0, 0},
      {Step::kAdd, std::u16string(255, u'x'), 0xC002, 0, 1},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    if (step.op == Step::kAdd) {
      EXPECT_EQ(atoms.Add(step.name), step.atom) << "step " << i;
    } else {
      EXPECT_EQ(atoms.Delete(step.atom), step.result) << "step " << i;
    }
    EXPECT_EQ(atoms.References(step.atom), step.references) << "step " << i;
  }
  EXPECT_EQ(atoms.Find(u"ED7D-00010041"), 0xC001);
  EXPECT_EQ(atoms.Find(u"ED7D-00060070"), 0);
  EXPECT_EQ(atoms.References(0xC001), 1);  // Find adds none
}

TEST(AtomTable, RunsOutAfterTheLastAtom) {
  AtomTable atoms;
  for (std::uint32_t i = AtomTable::kFirstAtom; i <= AtomTable::kLastAtom; ++i)
    ASSERT_EQ(atoms.Add(u"n" + std::u16string(1, static_cast<char16_t>(i))), i);
  EXPECT_EQ(atoms.Add(u"one more"), 0);
  EXPECT_EQ(atoms.Delete(0xC123), 0);
  EXPECT_EQ(atoms.Add(u"one more"), 0xC123);
}

}  // namespace
}  // namespace korvane::platform
