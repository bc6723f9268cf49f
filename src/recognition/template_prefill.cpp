#include "recognition/template_prefill.hpp"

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
  std::u16string tidy(text);
  while (platform::ReplaceAll(tidy, u"< ", u"<") + platform::ReplaceAll(tidy, u" >", u">") > 0) {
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
