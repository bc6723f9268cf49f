#include "recognition/template_prefill.hpp"

#include <array>

#include "platform/common/text.hpp"
#include "recognition/name_script.hpp"
#include "recognition/placeholders.hpp"
#include "recognition/replace_placeholder.hpp"

namespace korvane {
namespace {

// "< DOB >" counts as "<DOB>": blanks inside the brackets go, everywhere.
void TidyBrackets(std::u16string& text) {
  while (platform::ReplaceAll(text, u"< ", u"<") + platform::ReplaceAll(text, u" >", u">") > 0) {
  }
}

}  // namespace

std::u16string FillTemplate(const DocumentRecord& record, std::u16string_view templateText,
                            std::int32_t kind, std::int32_t cyrname, std::int32_t ucase) {
  std::u16string text(templateText);
  TidyBrackets(text);
  if (kind != kKindMagneticCard) return text;

  const size_t cardPart = text.find(kCardMark);
  if (cardPart == std::u16string::npos) return {};
  text.erase(0, cardPart);
  std::erase_if(text, [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; });

  struct NameFill {
    std::u16string_view placeholder;
    const std::u16string& field;
    std::int32_t script;
  };
  const std::array<NameFill, 4> fills{{
      {u"<FAM>", record.familyName, cyrname},
      {u"<BGFAM>", record.familyName, kScriptCyrillic},
      {u"<NAME1>", record.givenNames, cyrname},
      {u"<BGNAME1>", record.givenNames, kScriptCyrillic},
  }};
  for (const NameFill& fill : fills) {
    ReplacePlaceholder(text, fill.placeholder, ApplyNameCase(fill.field, fill.script, ucase));
  }
  return text;
}

}  // namespace korvane
