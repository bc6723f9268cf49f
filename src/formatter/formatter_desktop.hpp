// The one message the formatter ever shows.
#pragma once

#include <string_view>

namespace korvane::formatter {

// A message box with the caption "Tavlin".
void ShowFormatterMessage(std::u16string_view text);

}  // namespace korvane::formatter
