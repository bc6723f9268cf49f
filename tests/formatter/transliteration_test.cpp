#include "formatter/transliteration.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

struct Case {
  std::u16string in, out;
};

TEST(TransliterateWord, EveryRuleInItsOrder) {
  const Case cases[] = {
      {u"MARIA", u"МАРИЯ"},
      {u"NADIA", u"НАДЯ"},
      {u"MARYIA", u"МАРЬЯ"},
      {u"GUEORGUI", u"ГЕОРГИ"},
      {u"DIMITAR", u"ДИМИТЪР"},
      {u"GALAB", u"ГЪЛЪБ"},
      {u"IVANOFF", u"ИВАНОВ"},
      {u"PETROV", u"ПЕТРОВ"},
      {u"ZHIVKOV", u"ЖИВКОВ"},
      {u"STOYANOV", u"СТОЯНОВ"},
      {u"YORDAN", u"ЙОРДАН"},
      {u"HRISTO", u"ХРИСТО"},
      {u"QUINTO", u"QУИНТО"},
      {u"ANDREEFF", u"АНДРЕЕВ"},
      {u"VASILY", u"ВАСИЛИ"},
      {u"SHTERYU", u"ЩЕРЮ"},
      {u"TSVETKOVA", u"ЦВЕТКОВА"},
      {u"PETAR PETROV", u"ПЕТЪР ПЕТРОВ"},  // corrections anywhere in the text
      {u"MIA", u"МИЯ"},
      {u"IA", u"ИА"},  // too short for the ending rule
      {u"OFF", u"ОФФ"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TransliterateWord(c.in), c.out)
        << platform::Utf16ToUtf8(c.in) << " -> " << platform::Utf16ToUtf8(TransliterateWord(c.in));
  }
}

TEST(TransliterateText, WordsKeepTheirCaseAndOtherCharactersAreCopied) {
  const Case cases[] = {
      {u"Sofia", u"София"},
      {u"sofia", u"софия"},
      {u"SOFIA", u"СОФИЯ"},
      {u"ul. Vasil Levski 12, Sofia 1000", u"ул. Васил Левски 12, София 1000"},
      {u"София, бул. Витоша", u"София, бул. Витоша"},  // Cyrillic passes unchanged
      {u"Ø €", u"? €"},  // outside the ANSI code page: a question mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TransliterateText(c.in), c.out)
        << platform::Utf16ToUtf8(c.in) << " -> " << platform::Utf16ToUtf8(TransliterateText(c.in));
  }
}

}  // namespace
}  // namespace korvane::formatter

namespace korvane::formatter {
namespace {

// How well Latin names of public test suites come back to Cyrillic. The
// rules are fixed; this guards them as a whole and reports the share.
TEST(TransliterateText, PublicNamePairsMostlyComeBack) {
  std::ifstream in(std::string(KORVANE_TEST_DATA) + "/external/bg_name_pairs.json");
  const auto pairs = nlohmann::json::parse(in);
  int total = 0, matched = 0;
  for (const auto& pair : pairs) {
    const std::u16string latin = platform::Utf8ToUtf16(pair["latin"].get<std::string>());
    const std::u16string cyrillic = platform::Utf8ToUtf16(pair["cyrillic"].get<std::string>());
    ++total;
    if (TransliterateText(latin) == cyrillic) ++matched;
  }
  RecordProperty("matched", matched);
  RecordProperty("total", total);
  std::cout << matched << " of " << total << " name pairs come back exactly\n";
  EXPECT_EQ(total, 226);
  EXPECT_GE(matched * 4, total * 3);
}

}  // namespace
}  // namespace korvane::formatter
