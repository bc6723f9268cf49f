// The format language of date placeholders, read without a date: how a
// format divides into fields and literal text. The formatter formats by it,
// and the template checker inspects the same division.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace korvane::formatter {

enum class DateFormatPartKind {
  kLiteral,  // a character copied as it is
  kQuoted,   // "text"
  kEscaped,  // \c
  kField,    // a run of d, m, y, q, w, h, n or s
};

struct DateFormatPart {
  DateFormatPartKind kind;
  size_t position;  // in the format
  size_t length;    // characters of the format the part takes
  // Literal, quoted and escaped parts: the text they put out.
  std::u16string_view text;
  // Fields: the letter in lower case; the length of the whole run of that
  // letter from here (longer than `length` when the run makes two fields);
  // whether an "m" or "mm" stands for the minutes, right after an hour.
  char16_t field = 0;
  size_t run = 0;
  bool minutes = false;
};

// Letters in either case: d dd ddd dddd ddddd, m mm mmm mmmm, y yy yyyy, q,
// w ww, h hh, n nn, s ss. A longer run than its letter takes continues as
// the next field ("yyy" is "yy" and then "y").
std::vector<DateFormatPart> ScanDateFormat(std::u16string_view format);

// The same division, each part handed to `take` as it is read and not kept:
// a long format costs no list of its parts.
void ForEachDateFormatPart(std::u16string_view format,
                           const std::function<void(const DateFormatPart&)>& take);

}  // namespace korvane::formatter
