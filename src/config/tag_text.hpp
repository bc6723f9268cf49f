// The tag syntax of the program's own files: "<name>value</name>" lines,
// found by plain substring search in a fixed order, not parsed as XML.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// Reads tag values one after another; each search starts where the last
// found tag ended, so a tag that stands before an earlier one is missed.
class TagScanner {
 public:
  // What the last search found of its tags.
  enum class Found { kNeither, kOpeningOnly, kBoth };

  explicit TagScanner(std::u16string_view text) : text_(text) {}
  // The raw value of the next <name>...</name>; empty when either tag is
  // missing, and then the position stays.
  std::u16string Next(std::u16string_view name) { return Find(name, false); }
  // Like Next, but a missing closing tag takes the rest of the text.
  std::u16string NextToEnd(std::u16string_view name) { return Find(name, true); }
  Found found() const { return found_; }
  // Where the next search starts.
  size_t position() const { return position_; }

 private:
  std::u16string Find(std::u16string_view name, bool toEnd);
  std::u16string_view text_;
  size_t position_ = 0;
  Found found_ = Found::kNeither;
};

// Values are written with every ">" as "/>", so no value can form a tag.
std::u16string EscapeTagValue(std::u16string_view value);
std::u16string UnescapeTagValue(std::u16string_view value);

// "<name>" + escaped value + "</name>" + LF.
std::u16string TagLine(std::u16string_view name, std::u16string_view value);

// Digits only, left to right, after trimming blanks: "-5" is 5, "" is 0.
// Saturates at the largest 32-bit value.
std::int32_t ParseTagInteger(std::u16string_view value);

}  // namespace korvane
