#include "recognition/name_script.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

TEST(LatinToCyrillic, LongestSequenceFirstAndYByItsNeighbour) {
  struct Case {
    std::u16string latin, cyrillic;
  };
  const Case cases[] = {
      {u"NIKOLAY", u"НИКОЛАЙ"},  // Y after a vowel
      {u"KOLYO", u"КОЛЬО"},      // Y after a consonant
      {u"YANA", u"ЯНА"},
      {u"SHTERYO", u"ЩЕРЬО"},
      {u"TSVETAN", u"ЦВЕТАН"},
      {u"zhivko", u"ЖИВКО"},             // upper-cased first
      {u"YORDAN", u"ЙОРДАН"},            // Y at the start
      {u"MARIA YOANA", u"МАРИА ЙОАНА"},  // Y after a blank
      {u"CHAVDAR", u"ЧАВДАР"},
      {u"YULIYA", u"ЮЛИЯ"},
      {u"SASHO", u"САШО"},
      {u"CVETAN", u"КВЕТАН"},
      {u"MAX WQJ<7", u"МАX WQJ<7"},  // no Cyrillic letter: copied
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LatinToCyrillic(c.latin), c.cyrillic) << platform::Utf16ToUtf8(c.latin);
  }
}

TEST(ApplyNameCase, ScriptThenCase) {
  struct Case {
    std::u16string value;
    std::int32_t script, ucase;
    std::u16string result;
  };
  const Case cases[] = {
      {u"doe", 0, 0, u"DOE"},
      {u"DOE", 0, 1, u"Doe"},
      {u"DOE", 1, 2, u"doe"},
      {u"DoE", 0, 3, u"DoE"},
      {u"", 0, 1, u""},
      // Cyrillic letters keep their capitals whatever the case setting.
      {u"doe", kScriptCyrillic, 1, u"ДОЕ"},
      {u"DOE", kScriptCyrillic, 2, u"ДОЕ"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyNameCase(c.value, c.script, c.ucase), c.result)
        << platform::Utf16ToUtf8(c.value) << " " << c.script << " " << c.ucase;
  }
}

}  // namespace
}  // namespace korvane
