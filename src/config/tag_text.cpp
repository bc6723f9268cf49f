/*
 * Finds tag values by substring search from a position that moves forward, and writes and reads
 * values with the one escape that keeps ">" out of them.
 */
#include "config/tag_text.hpp"

#include <algorithm>
#include <limits>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

std::u16string OpeningTag(std::u16string_view name) {
  return u"<" + std::u16string(name) + u">";
}
std::u16string ClosingTag(std::u16string_view name) {
  return u"</" + std::u16string(name) + u">";
}

}  // namespace

std::u16string TagScanner::Find(std::u16string_view name, bool toEnd) {
  const std::u16string opening = OpeningTag(name);
  // Reset first, so found() describes only this search.
  found_ = Found::kNeither;
  const size_t open = text_.find(opening, position_);
  if (open == std::u16string_view::npos) return {};
  found_ = Found::kOpeningOnly;
  const size_t start = open + opening.size();
  const std::u16string closing = ClosingTag(name);
  const size_t close = text_.find(closing, start);
  if (close == std::u16string_view::npos) {
    // Without toEnd, a lone opening tag leaves position_ where it was, so the next search starts
    // from the same place.
    if (!toEnd) return {};
    // The rest of the text is taken, so every later search on this scanner finds nothing.
    position_ = text_.size();
    return std::u16string(text_.substr(start));
  }
  found_ = Found::kBoth;
  // The next search begins just past this closing tag.
  position_ = close + closing.size();
  return std::u16string(text_.substr(start, close - start));
}

std::u16string EscapeTagValue(std::u16string_view value) {
  std::u16string escaped(value);
  platform::ReplaceAll(escaped, u">", u"/>");
  return escaped;
}

std::u16string UnescapeTagValue(std::u16string_view value) {
  std::u16string unescaped(value);
  platform::ReplaceAll(unescaped, u"/>", u">");
  return unescaped;
}

std::u16string TagLine(std::u16string_view name, std::u16string_view value) {
  return OpeningTag(name) + EscapeTagValue(value) + ClosingTag(name) + u"\n";
}

std::int32_t ParseTagInteger(std::u16string_view value) {
  std::int64_t number = 0;
  for (char16_t c : platform::TrimBlanks(value)) {
    if (c < u'0' || c > u'9') continue;
    // number is at most the 32-bit maximum before each step, so number * 10 + 9 fits in 64 bits.
    // "1a2" gives 12.
    number =
        std::min<std::int64_t>(number * 10 + (c - u'0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(number);
}

}  // namespace korvane
