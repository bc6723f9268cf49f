// The options file carries the template to the formatter one byte per
// character, which the formatter reads back through the ANSI code page: a
// character that does not come back the same is not what the formatter
// gets.
#include "lint/checks.hpp"
#include "output/single_byte.hpp"
#include "platform/common/ansi_code_page.hpp"

namespace korvane::lint::detail {
namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

}  // namespace

void CheckCharacters(const TemplateView& view, FindingList& findings) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  const std::u16string_view text = view.text();
  for (size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t byte = ToSingleByte(text[i]);
    const char16_t received = codePage.ToUnit(byte);
    if (received == text[i]) continue;
    const size_t end = IsHighSurrogate(text[i]) && i + 1 < text.size() ? i + 2 : i + 1;
    if (byte < 0x20) {
      findings.Add(view, i, end, Problem::kCharacterChanges);
    } else {
      findings.Add(view, i, end, Problem::kCharacterChanges, {},
                   u"character reaches the formatter as \"" + std::u16string(1, received) + u"\"");
    }
    i = end - 1;
  }
}

}  // namespace korvane::lint::detail
