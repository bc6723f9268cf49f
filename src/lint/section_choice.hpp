// Which window section of a template the formatter renders for a window
// title, and where that section stands in the text as written: the template
// editor shows it beside its preview.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::lint {

struct SectionChoice {
  // 0 for the default section, else the keyed section's number (from 1) in
  // template order.
  size_t index = 0;
  // The mark of the chosen section as written ("<#Notepad (LCASE)#>");
  // empty when the chosen section has none (a template without marks, or
  // one without a default section, whose default is then empty).
  std::u16string mark;
  // Where the mark starts in the written text (UTF-16 units), and how many
  // units it takes; both 0 without a mark.
  size_t offset = 0;
  size_t length = 0;
  // The number of keyed sections in the template.
  size_t keyedSections = 0;
};

// The section chosen for the window titles given (the window in front, then
// its first child, and so on), with the template read as the formatter
// receives it.
SectionChoice ChooseSection(std::u16string_view templateText,
                            const std::vector<std::u16string>& titles);

}  // namespace korvane::lint
