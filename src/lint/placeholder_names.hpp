// The placeholder names of the pre-fill and the formatter, by the part of a
// section that fills them, gathered from their own tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "lint/checks.hpp"

namespace korvane::lint::detail {

enum class Form {
  kPlain,        // "<PIN>"
  kDate,         // "<DOB dd.mm.yyyy>"
  kMapping,      // "<GEND M=male,F=female>"
  kCardNumber,   // "<CNBR>", "<CNBR R4>"
  kCardName,     // the pre-fill's "<FAM>" or "<FAM M=Mr,D=Dr>" of a card
  kBlockMark,    // "<IFBGR>", "<NOBGR>", "<ENDBGR>"
  kSectionMark,  // "<CAR>", "<MSR>"
};

// How a part fills the name, or nullopt when it leaves it as text. Section
// marks divide a section wherever they stand; a file name has
// "<FILE_IND>" filled in every part.
std::optional<Form> FormIn(std::u16string_view name, Part part, bool fileName);

// Whether some part fills the name.
bool IsKnownName(std::u16string_view name);

// Every name, for guessing at a misspelt one.
std::span<const std::u16string> KnownNames();

// "PIN" of "<PIN>".
constexpr std::u16string_view BareName(std::u16string_view placeholder) {
  return placeholder.substr(1, placeholder.size() - 2);
}

}  // namespace korvane::lint::detail
