// The fields of one part of a tagged file, read in their order, with notes
// for the loader's report: which tags were not found and which values read
// as something other than they say.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/tag_text.hpp"

namespace korvane {

class TagFieldReader {
 public:
  explicit TagFieldReader(std::u16string_view text) : scanner_(text) {}

  // The raw value, as TagScanner::Next gives it.
  std::u16string Raw(std::u16string_view name);
  // The unescaped value.
  std::u16string Text(std::u16string_view name);
  // The value read as an integer (digits only, saturating); a value that
  // is not plain digits within 32 bits is noted: `<name> "-1" is read as 1`.
  std::int32_t Integer(std::u16string_view name);
  // The raw value of a tag whose closing tag may be missing, as
  // TagScanner::NextToEnd gives it.
  std::u16string RawToEnd(std::u16string_view name);
  TagScanner::Found found() const { return scanner_.found(); }

  // A value that reads as `readAs`, in the report's words.
  void NoteOddValue(std::u16string_view name, std::u16string_view value, std::string_view readAs);

  // Whether any tag asked for was found.
  bool AnyFound() const;
  // The tags asked for but not found (missing, or out of order, which the
  // search cannot tell apart), "<name>" each; only those asked for before
  // the last tag that was found when `beforeLastFound`.
  std::vector<std::string> Missing(bool beforeLastFound = false) const;
  // The last tag found, "<name>"; empty when none was.
  std::string LastFound() const;
  const std::vector<std::string>& oddValues() const { return oddValues_; }

 private:
  void Track(std::u16string_view name);

  TagScanner scanner_;
  struct Field {
    std::string tag;
    bool found;
  };
  std::vector<Field> fields_;
  std::vector<std::string> oddValues_;
};

// "<a>, <b> missing or out of order; " + `one` or `several` as the names
// are one or more ("its default is used", "their defaults are used").
std::string MissingTagsNote(const std::vector<std::string>& tags, std::string_view one,
                            std::string_view several);

// Whether a text holds nothing but blanks and line ends.
bool IsBlankText(std::u16string_view text);

}  // namespace korvane
