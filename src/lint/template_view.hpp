// A template as the formatter receives it, with the place of each of its
// characters in the text as written: the pre-fill's bracket tidying ("< DOB >"
// is "<DOB>"), then the options file's lines, each trimmed of blanks, empty
// ones dropped, and joined without their line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane::lint::detail {

class TemplateView {
 public:
  // `written` must outlive the view. `base` is added to every written
  // position: the place of `written` in a longer text.
  explicit TemplateView(std::u16string_view written, size_t base = 0);

  std::u16string_view text() const { return text_; }

  // The written place of the view's characters from `begin` to `end`:
  // its start and its length, from the first written character to the
  // last one.
  struct WrittenSpan {
    size_t offset;
    size_t length;
  };
  WrittenSpan Written(size_t begin, size_t end) const;

 private:
  std::u16string text_;
  std::vector<size_t> written_;  // for each character of text_
  size_t base_;
};

}  // namespace korvane::lint::detail
