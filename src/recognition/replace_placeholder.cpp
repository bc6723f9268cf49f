#include "recognition/replace_placeholder.hpp"

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// The texts of the pairs in `body` ("key=text,key=text>") whose key equals
// `value` in upper case, joined.
std::u16string MappedText(std::u16string_view body, std::u16string_view value) {
  const std::u16string wanted = platform::AsciiUpper(value);
  std::u16string result;
  size_t pos = 0;
  while (pos < body.size()) {
    const size_t equals = body.find(u'=', pos);
    if (equals == std::u16string_view::npos) break;
    const size_t comma = body.find(u',', equals + 1);
    // The last pair's text runs up to the closing ">".
    const size_t textEnd = comma == std::u16string_view::npos ? body.size() - 1 : comma;
    const std::u16string key = platform::TrimBlanks(body.substr(pos, equals - pos));
    if (platform::AsciiUpper(key) == wanted) {
      result += platform::TrimBlanks(body.substr(equals + 1, textEnd - (equals + 1)));
    }
    if (comma == std::u16string_view::npos) break;
    pos = comma + 1;
  }
  return result;
}

}  // namespace

void ReplacePlaceholder(std::u16string& text, std::u16string_view placeholder,
                        std::u16string_view value) {
  platform::ReplaceAll(text, placeholder, value);

  // The mapping opens with the placeholder without its ">" and a blank.
  const std::u16string_view opening = placeholder.substr(0, placeholder.size() - 1);
  if (opening.empty()) return;
  size_t searchFrom = 0;
  for (;;) {
    const size_t start = text.find(opening, searchFrom);
    const size_t bodyStart = start + opening.size();
    if (start == std::u16string::npos || bodyStart >= text.size() || text[bodyStart] != u' ') {
      return;
    }
    const size_t close = text.find(u'>', bodyStart);
    if (close == std::u16string::npos) return;

    const std::u16string mapping = text.substr(start, close - start + 1);
    const std::u16string replacement =
        MappedText(std::u16string_view(mapping).substr(opening.size()), value);
    platform::ReplaceAll(text, mapping, replacement);

    // Go on from where this mapping's ">" stood; a replacement that shortened
    // the text may leave a later mapping untouched.
    if (close + 1 >= text.size()) return;
    searchFrom = close - 1;
  }
}

}  // namespace korvane
