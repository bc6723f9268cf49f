// Template sections: a template may hold one section per target window,
// "<#key#>body", each with its own name case and key sender; the window in
// front picks the section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

// Rebuilds the section list from the template text. Malformed markup shows
// "Error reading data" and keeps the sections made so far.
void ParseSections(std::u16string_view templateText, FormatterState& state);

// The section for the window titles given (the window in front, then its
// first child, and so on): the first keyed section whose key occurs in a
// title, trying the titles in order, else the default section 0.
void SelectSection(const std::vector<std::u16string>& titles, FormatterState& state);

// SelectSection with the titles of the window in front of the desktop.
void SelectSection(FormatterState& state);

}  // namespace korvane::formatter
