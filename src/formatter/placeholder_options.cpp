/*
 * Reads the options of placeholders: a saturating leading number, the offset list and format of
 * date options, and the slice of card number tokens. Results that are views point into the text
 * passed in.
 */
#include "formatter/placeholder_options.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "formatter/template_vocabulary.hpp"

namespace korvane::formatter {
namespace {

constexpr long kNumberLimit = 1'000'000'000;

std::u16string_view TrimmedView(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  // An empty or all-blank text gives an empty view.
  if (first == std::u16string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

long LeadingNumber(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : TrimmedView(text)) {
    // Reading stops at the first non-ASCII character, and from_chars stops at the first non-digit,
    // so "12abc" gives 12.
    if (c > 0x7F) break;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  const char* last = ascii.data() + ascii.size();
  // from_chars does not accept a plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  long value = 0;
  // Other parse errors leave value at 0, so text with no number gives 0.
  if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range)
    value = *first == '-' ? -kNumberLimit : kNumberLimit;
  return std::clamp(value, -kNumberLimit, kNumberLimit);
}

DateOptions SplitDateOptions(std::u16string_view options) {
  DateOptions split{options, std::nullopt};
  const size_t open = options.find(u'(');
  const size_t close = options.find(u')');
  if (open == std::u16string_view::npos || close == std::u16string_view::npos || close < open) {
    return split;
  }
  // The format is whatever follows ")", trimmed; anything before "(" is dropped.
  split.format = TrimmedView(options.substr(close + 1));
  std::vector<std::u16string_view> parts;
  std::u16string_view offsets = options.substr(open + 1, close - open - 1);
  // "(1,,2)" gives "1", "" and "2"; "()" gives one empty part.
  for (size_t comma; (comma = offsets.find(u',')) != offsets.npos;) {
    parts.push_back(offsets.substr(0, comma));
    offsets.remove_prefix(comma + 1);
  }
  parts.push_back(offsets);
  split.offsets = std::move(parts);
  return split;
}

std::optional<CardNumberSlice> ReadCardNumberSlice(std::u16string_view text) {
  if (text.size() < 2 || (text[0] != u'R' && text[0] != u'L')) return std::nullopt;
  const long count = LeadingNumber(text.substr(1));
  // "R0", "R-3" and "Rx" all read as no slice.
  if (count < 1) return std::nullopt;
  return CardNumberSlice{text[0] == u'R', count};
}

std::u16string_view CardNumberSliceText(std::u16string_view token) {
  const size_t open = kCardNumberPartOpening.size();
  // Expects the token to start with kCardNumberPartOpening and drops its one final character.
  return TrimmedView(token.substr(open, token.size() - open - 1));
}

}  // namespace korvane::formatter
