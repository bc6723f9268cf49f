// Rendering a template section with the document fields of the formatter
// state, and delivering the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

enum class DeliveryMode {
  kReturn,  // the text becomes the method's result
  kSend,    // the text goes to the clipboard and the key sender types it
};

// Resolves "<IFBGR>bulgarian<NOBGR>other<ENDBGR>" blocks, always the first
// one left, until none is: the Bulgarian text for a Bulgarian, the other
// (empty without "<NOBGR>") for anyone else. A block without its end stays.
void ResolveBulgarianBlocks(std::u16string& text, bool bulgarian);

// "<N options>" with a day number: options "(years,months,days) format",
// or just a format; an empty format is the short date. No date, no text.
void ReplaceDatePlaceholder(std::u16string& text, std::u16string_view name, std::int32_t day);

// "<N>" gives the value; "<N M=м,F=ж,ZZZ=other>" the text mapped to it.
void ReplaceMappingPlaceholder(std::u16string& text, std::u16string_view name,
                               std::u16string_view value);

// Renders the selected section's body (its vehicle part for documents with
// code "M") and delivers it.
void FillFields(FormatterState& state, DeliveryMode mode);

// Renders the selected section's card part and delivers it.
void FillCardFields(FormatterState& state, DeliveryMode mode);

// Return mode: the text becomes the result. Send mode: a text that is not
// empty goes onto the clipboard, and the key sender of the selected section
// is started from the component's folder to type it: "Pellum" for sections
// with the ANSI flag, "Vordex" otherwise. Nothing waits for it, and a
// failure is only logged.
void DeliverResult(FormatterState& state, std::u16string text, DeliveryMode mode);

}  // namespace korvane::formatter
