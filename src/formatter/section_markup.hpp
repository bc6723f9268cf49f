// How a template divides into sections, "<#key#>body", a section's body
// into its parts, and which section a window title chooses: the markup
// alone, with no document and no desktop. The formatter builds its sections
// from it, and the template checker and editor read the same division.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::formatter {

// One section as it stands in the template text. The views point into the
// text that was split.
struct SectionSpan {
  std::u16string_view mark;  // "<#key#>"; empty for the text of a template without marks
  std::u16string_view key;   // the text between "<#" and "#>", as written
  std::u16string_view body;  // up to the next "<#" or the end
};

struct SectionSplit {
  std::vector<SectionSpan> sections;
  // The "#>" that came before any "<#": the markup is malformed, and the
  // text from there on makes no section.
  std::optional<size_t> malformedAt;
};

// Splits a template whose line breaks are already gone. Text before the
// first "<#" belongs to no section; a "<#" without a later "#>" makes the
// rest of the text one section without a key.
SectionSplit SplitSections(std::u16string_view text);

// Whether a key as written names the default section.
bool IsDefaultSectionKey(std::u16string_view key);

// A section key's window text and the options it carries: "(UCASE)",
// "(FCASE)", "(LCASE)" for the name case, "(UNIC)", "(ANSI)" for the key
// sender; they are removed from the key, and the key is trimmed.
struct SectionKey {
  std::u16string windowText;
  std::optional<std::uint8_t> nameCase;
  std::optional<bool> ansi;
};
SectionKey ReadSectionKey(std::u16string key);

// Window titles are compared as at most this many characters.
inline constexpr size_t kTitleLength = 255;

// A key that keeps more characters than a title holds, whatever markers and
// blanks it loses, is never found in a title. For such a key, the length of
// its beginning that already shows it (that beginning alone is never found
// either); nullopt for a key that may fit. Reading stops there, so a key
// that runs to the end of a long text costs no more than a title's length.
std::optional<size_t> KeyBeyondTitles(std::u16string_view key);

// The keyed section that the window in front chooses, given the titles of
// that window and then of its first child, and so on: the first key (in
// template order) that a title holds, trying the titles in order. Each title
// is read as the formatter reads it, as ANSI text of at most kTitleLength characters,
// trimmed; an empty one is skipped. The index into `keys`; none when no key
// matches, and the default section is used.
std::optional<size_t> MatchSectionKey(const std::vector<std::u16string>& titles,
                                      const std::vector<std::u16string>& keys);

// A section's body divided at its first card mark and, before that, at its
// first car mark. The views point into the body; a part whose mark is
// missing is absent.
struct SectionParts {
  std::u16string_view body;
  std::optional<std::u16string_view> vehiclePart;
  std::optional<std::u16string_view> cardPart;
};
SectionParts SplitSectionBody(std::u16string_view body);

}  // namespace korvane::formatter
