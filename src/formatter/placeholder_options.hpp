// What the options of a placeholder say, read without a document: the
// offset and format of a date placeholder, "<DOB (0,0,0) dd.mm.yyyy>", and
// the slice of a card number, "<CNBR R4>". The formatter fills by them, and
// the template checker reads the same options.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace korvane::formatter {

// A whole number with an optional sign, as far as it reads after blanks;
// 0 when none. Beyond a billion either way it saturates there: far beyond
// any offset a date or a card number can take, and small enough that
// adding a few of them never overflows.
long LeadingNumber(std::u16string_view text);

struct DateOptions {
  // The format; empty for the short date. A view into the options.
  std::u16string_view format;
  // The comma-separated texts between "(" and ")", when the options hold
  // an offset ("(years,months,days)"); it applies only when there are at
  // least three.
  std::optional<std::vector<std::u16string_view>> offsets;
};

// Options already trimmed of blanks.
DateOptions SplitDateOptions(std::u16string_view options);

// "L4" (the first four characters) or "R4" (the last four); nullopt when
// the text asks for no slice, which gives the whole number. A slice as long
// as the number or longer gives the whole number too.
struct CardNumberSlice {
  bool fromEnd;
  long count;
};
std::optional<CardNumberSlice> ReadCardNumberSlice(std::u16string_view text);

// The slice text of a "<CNBR R4>" token ("R4"), trimmed.
std::u16string_view CardNumberSliceText(std::u16string_view token);

}  // namespace korvane::formatter
