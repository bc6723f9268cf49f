/*
 * Tests template filling for read documents. FillTemplate keeps only the card part of a template
 * for magnetic-card reads and fills the names in the script and case asked for, and TidyBrackets
 * removes blanks inside angle brackets. ReplacePlaceholder handles the plain and mapping forms of
 * a placeholder, and ParseMagneticStripe takes the names from a track. TidyBrackets is also
 * checked against a slow repeated-replacement reference on random texts.
 */
#include "recognition/template_prefill.hpp"

#include <gtest/gtest.h>

#include <random>

#include "platform/common/text.hpp"
#include "recognition/magnetic_stripe.hpp"
#include "recognition/replace_placeholder.hpp"

namespace korvane {
namespace {

// Only the two name fields are set; everything else keeps its default.
DocumentRecord Card(std::u16string family, std::u16string given) {
  DocumentRecord record;
  record.familyName = std::move(family);
  record.givenNames = std::move(given);
  return record;
}

TEST(FillTemplate, CardTemplatesKeepTheCardPartAndFillTheNames) {
  struct Case {
    const char* what;
    std::u16string templateText;
    std::int32_t kind, cyrname, ucase;
    std::u16string result;
  };
  // For the magnetic-card kind, only the text from <MSR> on is kept, without its CR, LF and tab; a
  // template without <MSR> gives an empty result.
  const std::u16string card = u"<MAIN>\r\n<CAR><VERREG><MSR><FAM>{TAB}<NAME1>\r\n\t<CNBR>";
  const Case cases[] = {
      {"upper case", card, kKindMagneticCard, 0, 0, u"<MSR>DOE{TAB}JOHN<CNBR>"},
      {"first letter upper", card, kKindMagneticCard, 0, 1, u"<MSR>Doe{TAB}John<CNBR>"},
      // J has no Cyrillic letter of its own and stays Latin.
      {"Cyrillic names asked for", card, kKindMagneticCard, 2, 0, u"<MSR>ДОЕ{TAB}JОХН<CNBR>"},
      {"Cyrillic placeholders keep their capitals", u"<MSR><BGFAM> <BGNAME1> < FAM >",
       kKindMagneticCard, 0, 2, u"<MSR>ДОЕ jОХН doe"},
      {"no card part", u"<FAM>{TAB}<NAME1>", kKindMagneticCard, 0, 0, u""},
      {"mapping of the family name", u"<MSR><FAM DOE=Mr Doe, X=Y>", kKindMagneticCard, 0, 0,
       u"<MSR>Mr Doe"},
      {"other kinds: brackets tidied only", u"A<  DOB  >B< NAME1\r\n><FAM>", kKindPassport, 2, 1,
       u"A<DOB>B<NAME1\r\n><FAM>"},
      {"blanks before > everywhere, literal text too", u"x  > y", kKindPassport, 0, 0, u"x> y"},
  };
  const DocumentRecord record = Card(u"DOE", u"JOHN");
  for (const Case& c : cases) {
    // On failure the message prints the produced text again, as UTF-8.
    EXPECT_EQ(FillTemplate(record, c.templateText, c.kind, c.cyrname, c.ucase), c.result)
        << c.what << ": "
        << platform::Utf16ToUtf8(FillTemplate(record, c.templateText, c.kind, c.cyrname, c.ucase));
  }
}

// Blanks go from a bracket's inside until none is left there, as a
// replacement repeated until nothing changes would leave the text.
std::u16string TidyByRepeatedReplacement(std::u16string text) {
  // ReplaceAll's counts are summed rather than joined with ||, so both replacements run every
  // round, and the loop ends on the first round in which neither changed anything.
  while (platform::ReplaceAll(text, u"< ", u"<") + platform::ReplaceAll(text, u" >", u">") > 0) {
  }
  return text;
}

TEST(TidyBrackets, BlanksInsideBracketsGoWhateverTheirNumber) {
  struct Case {
    std::u16string_view text, tidy;
  };
  const Case cases[] = {
      {u"< DOB >", u"<DOB>"},   {u"<   FAM>{TAB}<NAME1    >", u"<FAM>{TAB}<NAME1>"},
      {u"a < > b", u"a <> b"},  {u"x  y", u"x  y"},
      {u"> <", u"> <"},  // outside the brackets
      {u"<  <  >  >", u"<<>>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TidyBrackets(c.text), c.tidy) << platform::Utf16ToUtf8(c.text);

  // Two hundred thousand blanks once took minutes, one replacement round each.
  EXPECT_EQ(TidyBrackets(u"<" + std::u16string(200'000, u' ') + u"FAM" +
                         std::u16string(200'000, u' ') + u">"),
            u"<FAM>");

  // Random texts built from these pieces mix brackets, single and double blanks and a placeholder;
  // the fixed seed makes every run test the same 5000 texts.
  const std::u16string_view pieces[] = {u"<", u">", u" ", u"  ", u"x", u"<FAM>"};
  std::mt19937 random(11);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  for (int i = 0; i < 5000; ++i) {
    std::u16string text;
    for (int n = 0; n < 16; ++n)
      text += pieces[piece(random)];
    // ASSERT stops at the first mismatch, so one faulty rule does not flood the output with
    // thousands of failures.
    ASSERT_EQ(TidyBrackets(text), TidyByRepeatedReplacement(text)) << platform::Utf16ToUtf8(text);
  }
}

// The text is edited in place for the key <FAM>: the plain form is replaced everywhere. A mapping
// form needs a blank after FAM and a closing >, and it yields the texts of every pair whose key
// equals the value in upper case.
TEST(ReplacePlaceholder, PlainAndMappingForms) {
  struct Case {
    const char* what;
    std::u16string text, value, result;
  };
  const Case cases[] = {
      {"plain, every occurrence", u"<FAM>,<FAM>", u"DOE", u"DOE,DOE"},
      {"mapping picks the matching pair", u"Dear <FAM M=Mr,D=Dr>.", u"D", u"Dear Dr."},
      {"keys compare in upper case", u"<FAM M=Mr,D=Dr>", u"d", u"Dr"},
      {"no key matches", u"[<FAM M=Mr,D=Dr>]", u"X", u"[]"},
      {"keys and texts are trimmed", u"<FAM  M = Mr ,  D = Dr >", u"m", u"Mr"},
      {"every matching pair is taken", u"<FAM A=1,B=2,A=3>", u"A", u"13"},
      {"two mappings", u"<FAM A=1>..........<FAM A=2,B=3>", u"A", u"1..........2"},
      {"a shortening replacement can hide a later mapping", u"<FAM A=1> and <FAM A=2>", u"A",
       u"1 and <FAM A=2>"},
      {"the same mapping twice is replaced at once", u"<FAM A=1>-<FAM A=1>", u"A", u"1-1"},
      {"no blank after the opening: no mapping", u"<FAMILY A=1>", u"A", u"<FAMILY A=1>"},
      {"unclosed mapping stays", u"<FAM A=1", u"A", u"<FAM A=1"},
      {"a key runs to the next =, across commas", u"<FAM A=1,junk,A=2>", u"A", u"1"},
      {"empty value matches an empty key", u"<FAM =none,X=x>", u"", u"none"},
      {"plain form first, mapping after", u"<FAM> <FAM DOE=ok>", u"DOE", u"DOE ok"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.text;
    ReplacePlaceholder(text, u"<FAM>", c.value);
    EXPECT_EQ(text, c.result) << c.what << ": " << platform::Utf16ToUtf8(text);
  }
}

// Names come from between the first two carets, split at the first slash and trimmed of blanks;
// without a slash the whole text is the given name. Every rejected form clears both fields, so OLD
// never survives.
TEST(ParseMagneticStripe, NamesBetweenTheFirstTwoCarets) {
  struct Case {
    std::u16string track, family, given;
  };
  const Case cases[] = {
      {u"%B4111111111111111^DOE/JOHN ^2512101?", u"DOE", u"JOHN"},
      {u"%B41^ DOE / JOHN PAUL  ^25", u"DOE", u"JOHN PAUL"},
      {u"%B41^MADONNA^25", u"", u"MADONNA"},  // no family name
      {u"%B41^/JOHN^25", u"", u""},           // begins with "/"
      {u"%B41^DOE/JOHN", u"", u""},           // only one caret
      {u"%B41 DOE/JOHN", u"", u""},           // no caret
      {u"^DOE/JOHN^", u"", u""},              // caret first
      {u"%B41^^DOE/JOHN^", u"", u""},         // nothing between the carets
      {u"%B41^DOE/JOHN/X^2", u"DOE", u"JOHN/X"},
  };
  for (const Case& c : cases) {
    DocumentRecord record = Card(u"OLD", u"OLD");
    ParseMagneticStripe(c.track, record);
    EXPECT_EQ(record.familyName, c.family) << platform::Utf16ToUtf8(c.track);
    EXPECT_EQ(record.givenNames, c.given) << platform::Utf16ToUtf8(c.track);
  }
}

}  // namespace
}  // namespace korvane
