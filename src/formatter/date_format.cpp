#include "formatter/date_format.hpp"

#include <algorithm>

#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

// The length of the run of `c` (either case) at `pos`.
size_t RunLength(std::u16string_view format, size_t pos) {
  const char16_t c = platform::AsciiToLower(format[pos]);
  size_t end = pos;
  while (end < format.size() && platform::AsciiToLower(format[end]) == c)
    ++end;
  return end - pos;
}

// How many letters of a run of `field` one field takes; 0 for no field (a
// letter that is no field is no field in any run).
size_t FieldLength(char16_t field, size_t run) {
  switch (field) {
    case u'd':
      return std::min<size_t>(run, 5);
    case u'm':
      return std::min<size_t>(run, 4);
    case u'y':
      return run >= 4 ? 4 : run >= 2 ? 2 : 1;
    case u'q':
      return 1;
    case u'w':
    case u'h':
    case u'n':
    case u's':
      return std::min<size_t>(run, 2);
    default:
      return 0;
  }
}

}  // namespace

void ForEachDateFormatPart(std::u16string_view format,
                           const std::function<void(const DateFormatPart&)>& take) {
  bool afterHour = false;
  // Where the run of the last field's letter ends: a long run makes many
  // fields, and is measured once, not again from each of them.
  size_t runEnd = 0;
  for (size_t pos = 0; pos < format.size();) {
    const char16_t c = format[pos];
    if (c == u'"') {
      const size_t close = format.find(u'"', pos + 1);
      const size_t end = close == std::u16string_view::npos ? format.size() : close;
      take({DateFormatPartKind::kQuoted, pos, std::min(end + 1, format.size()) - pos,
            format.substr(pos + 1, end - pos - 1)});
      pos = end + 1;
      continue;
    }
    if (c == u'\\') {
      const std::u16string_view escaped = format.substr(pos + 1, 1);
      take({DateFormatPartKind::kEscaped, pos, 1 + escaped.size(), escaped});
      pos += 2;
      continue;
    }
    const char16_t field = platform::AsciiToLower(c);
    if (FieldLength(field, 1) == 0) {
      take({DateFormatPartKind::kLiteral, pos, 1, format.substr(pos, 1)});
      // Separators between an hour and its minutes keep the hour in view.
      afterHour = afterHour && (c == u':' || c == u' ');
      ++pos;
      continue;
    }
    if (pos >= runEnd) runEnd = pos + RunLength(format, pos);
    const size_t run = runEnd - pos;
    const size_t length = FieldLength(field, run);
    take({DateFormatPartKind::kField,
          pos,
          length,
          {},
          field,
          run,
          field == u'm' && afterHour && length <= 2});
    afterHour = field == u'h';
    pos += length;
  }
}

std::vector<DateFormatPart> ScanDateFormat(std::u16string_view format) {
  std::vector<DateFormatPart> parts;
  ForEachDateFormatPart(format, [&parts](const DateFormatPart& part) { parts.push_back(part); });
  return parts;
}

}  // namespace korvane::formatter
