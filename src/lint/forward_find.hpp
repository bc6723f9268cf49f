// The next place of a character, for scans that only move forward: however
// many times it is asked, each character of the text is looked at about
// once, so a long template with many unclosed "<" or "{" stays quick.
#pragma once

#include <string_view>

namespace korvane::lint::detail {

class ForwardFind {
 public:
  ForwardFind(std::u16string_view text, char16_t c) : text_(text), c_(c) {}

  // The first `c` at or after `from`; npos when there is none.
  size_t From(size_t from) {
    if (!searched_ || from < searchedFrom_ || (found_ != npos && found_ < from)) {
      found_ = text_.find(c_, from);
      searchedFrom_ = from;
      searched_ = true;
    }
    return found_;
  }

  static constexpr size_t npos = std::u16string_view::npos;

 private:
  std::u16string_view text_;
  char16_t c_;
  bool searched_ = false;
  size_t searchedFrom_ = 0;
  size_t found_ = npos;
};

}  // namespace korvane::lint::detail
