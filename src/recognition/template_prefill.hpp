// The program's own pass over a tab's template before the formatter sees
// it: tidy the angle brackets and, for a magnetic-stripe card, keep only the
// card part and fill the holder's names.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "recognition/document_record.hpp"

namespace korvane {

// "< DOB >" counts as "<DOB>": blanks right after "<" and right before ">"
// go, everywhere in the text.
std::u16string TidyBrackets(std::u16string_view text);

// The holder's names that the pass fills in a card's part of the template,
// in their plain form ("<FAM>") and their mapping form ("<FAM M=Mr,D=Dr>").
struct CardNameFill {
  std::u16string_view placeholder;
  std::u16string DocumentRecord::*field;
  bool cyrillic;  // always in Cyrillic letters, whatever the settings ask
};
std::span<const CardNameFill> CardNameFills();

std::u16string FillTemplate(const DocumentRecord& record, std::u16string_view templateText,
                            std::int32_t kind, std::int32_t cyrname, std::int32_t ucase);

}  // namespace korvane
