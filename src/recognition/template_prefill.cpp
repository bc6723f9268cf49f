#include "recognition/template_prefill.hpp"

#include <algorithm>
#include <array>

#include "platform/common/text.hpp"
#include "recognition/name_script.hpp"
#include "recognition/placeholders.hpp"
#include "recognition/replace_placeholder.hpp"

namespace korvane {
namespace {

constexpr std::array<CardNameFill, 4> kCardNameFills{{
    {u"<FAM>", &DocumentRecord::familyName, false},
    {u"<BGFAM>", &DocumentRecord::familyName, true},
    {u"<NAME1>", &DocumentRecord::givenNames, false},
    {u"<BGNAME1>", &DocumentRecord::givenNames, true},
}};

}  // namespace

std::u16string TidyBrackets(std::u16string_view text) {
  // Removing blanks never brings a run of blanks next to a bracket: a run
  // goes whole when a "<" stands before it or a ">" after it, and stays
  // whole otherwise. One pass over the runs, not one replacement per blank.
  std::u16string tidy;
  tidy.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] != u' ') {
      tidy += text[pos++];
      continue;
    }
    const size_t end = std::min(text.find_first_not_of(u' ', pos), text.size());
    const bool afterOpen = pos > 0 && text[pos - 1] == u'<';
    const bool beforeClose = end < text.size() && text[end] == u'>';
    if (!afterOpen && !beforeClose) tidy.append(text.substr(pos, end - pos));
    pos = end;
  }
  return tidy;
}

std::span<const CardNameFill> CardNameFills() {
  return kCardNameFills;
}

std::u16string FillTemplate(const DocumentRecord& record, std::u16string_view templateText,
                            std::int32_t kind, std::int32_t cyrname, std::int32_t ucase) {
  std::u16string text = TidyBrackets(templateText);
  if (kind != kKindMagneticCard) return text;

  const size_t cardPart = text.find(kCardMark);
  if (cardPart == std::u16string::npos) return {};
  text.erase(0, cardPart);
  std::erase_if(text, [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; });

  for (const CardNameFill& fill : kCardNameFills) {
    ReplacePlaceholder(
        text, fill.placeholder,
        ApplyNameCase(record.*fill.field, fill.cyrillic ? kScriptCyrillic : cyrname, ucase));
  }
  return text;
}

}  // namespace korvane
