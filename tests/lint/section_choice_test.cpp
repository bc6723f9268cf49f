// The window section a title chooses, as the formatter chooses it, placed
// in the template as written.
#include "lint/section_choice.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"

namespace korvane::lint {
namespace {

// The expected index is 0 when a default section, or none, is chosen and otherwise the chosen
// keyed section's number counted from 1; keyedSections counts only sections with a key, so <##>
// and <#ALL#> add nothing, while "<#ALL #>" with its blank does.
TEST(SectionChoice, TheFirstKeyATitleHoldsElseTheLastDefaultSection) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> titles;
    size_t index;
    // The offset is where the mark starts in the text as written: in "<#Notepad#>a<#Calc#>b" the
    // first mark takes 11 characters and "a" one, so <#Calc#> starts at 12.
    std::u16string mark;
    size_t offset;
    size_t keyed;
  } cases[] = {
      {"no sections", u"<FAM>{TAB}", {u"Notepad"}, 0, u"", 0, 0},
      {"the key the title holds", u"<#Notepad#>a<#Calc#>b", {u"Calculator"}, 2, u"<#Calc#>", 12, 2},
      {"the first of two keys a title holds",
       u"<#Notepad#>a<#Note#>b",
       {u"Notepad"},
       1,
       u"<#Notepad#>",
       0,
       2},
      {"keys are case-sensitive", u"<#ALL#>x<#Word#>y", {u"word"}, 0, u"<#ALL#>", 0, 1},
      {"no default section: an empty one", u"<#Word#>y", {u"Untitled"}, 0, u"", 0, 1},
      {"a later default section replaces an earlier one",
       u"<#Word#>y<##>z<#ALL#>w",
       {u"x"},
       0,
       u"<#ALL#>",
       14,
       1},
      {"options are not part of the key, blanks and line breaks are read away",
       u"  <#Notepad (LCASE)#>\r\n x",
       {u"Untitled - Notepad"},
       1,
       u"<#Notepad (LCASE)#>",
       2,
       1},
      {"an empty title is passed over for the next",
       u"<#Notepad#>a",
       {u"", u"Notepad"},
       1,
       u"<#Notepad#>",
       0,
       1},
      {"ALL with a blank is a key", u"<#ALL #>a", {u"ALL files"}, 1, u"<#ALL #>", 0, 1},
      {"a mark written with blanks in its brackets",
       u"x\r\n< #Calc# >b",
       {u"Calc"},
       1,
       u"< #Calc# >",
       3,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SectionChoice choice = ChooseSection(c.text, c.titles);
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(choice.mark, c.mark);
    EXPECT_EQ(choice.offset, c.offset);
    // The length is checked against the mark's own size, so an empty mark (no sections, or no
    // default section) must come with length 0.
    EXPECT_EQ(choice.length, c.mark.size());
    EXPECT_EQ(choice.keyedSections, c.keyed);
  }
}

}  // namespace
}  // namespace korvane::lint
