#include "formatter/template_engine.hpp"

#include <gtest/gtest.h>

#include <random>

#include "formatter/ole_date.hpp"
#include "formatter/section_markup.hpp"
#include "formatter/sections.hpp"
#include "platform/common/system_message.hpp"
#include "platform/common/text.hpp"
#include "support/recording_desktop.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

class TemplateEngine : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetSystemDesktop(&desktop); }
  void TearDown() override { platform::SetSystemDesktop(nullptr); }

  std::u16string Render(std::u16string_view templateText) {
    ParseSections(templateText, state);
    state.sectionIndex = 0;
    FillFields(state, DeliveryMode::kReturn);
    return state.result;
  }

  test::RecordingDesktop desktop;
  FormatterState state;
};

TEST_F(TemplateEngine, ParseSectionsSplitsKeysPartsAndOptions) {
  state.nameCase = 1;
  state.ansi = true;
  ParseSections(u"  head<#ALL#>main<CAR>car<MSR>card<#Word (LCASE)(UNIC)#>w\r\n1<# ALL #>x ",
                state);
  ASSERT_EQ(state.sections.size(), 3u);
  EXPECT_EQ(state.sections[0].key, u"");
  EXPECT_EQ(state.sections[0].body, u"main");
  EXPECT_EQ(state.sections[0].vehiclePart, u"car");
  EXPECT_EQ(state.sections[0].cardPart, u"card");
  EXPECT_EQ(state.sections[0].nameCase, 1);  // the component's options
  EXPECT_TRUE(state.sections[0].ansi);
  EXPECT_EQ(state.sections[1].key, u"Word");
  EXPECT_EQ(state.sections[1].body, u"w1");  // CR LF removed
  EXPECT_EQ(state.sections[1].nameCase, 2);
  EXPECT_FALSE(state.sections[1].ansi);
  EXPECT_EQ(state.sections[2].key, u"ALL");  // with blanks it is a keyed section
  EXPECT_TRUE(desktop.messages().empty());

  ParseSections(u"plain <FAM>", state);
  ASSERT_EQ(state.sections.size(), 1u);
  EXPECT_EQ(state.sections[0].body, u"plain <FAM>");
}

TEST_F(TemplateEngine, MalformedSectionMarkupIsReported) {
  // A "#>" after a section's "<#" belongs to its body ...
  ParseSections(u"<#A#>one#><#B#>two", state);
  ASSERT_EQ(state.sections.size(), 3u);
  EXPECT_EQ(state.sections[1].body, u"one#>");
  EXPECT_TRUE(desktop.messages().empty());
  // ... but one before the first "<#" is an error, and parsing stops.
  ParseSections(u"x#>y<#A#>a", state);
  EXPECT_EQ(state.sections.size(), 1u);
  EXPECT_EQ(state.sections[0].body, u"");
  ASSERT_EQ(desktop.messages().size(), 1u);
  EXPECT_EQ(desktop.messages()[0], "Tavlin: Error reading data");
}

TEST_F(TemplateEngine, SelectSectionByTheTitlesOfTheWindowInFront) {
  ParseSections(u"<#ALL#>default<#Word#>word<#Excel (LCASE)#>excel", state);
  struct Case {
    std::vector<std::u16string> titles;
    size_t index;
  };
  const Case cases[] = {
      {{u"Report.docx - Word"}, 1},
      {{u"Book1 - Excel"}, 2},
      {{u"Terminal"}, 0},
      {{}, 0},
      {{u"   ", u"Word child"}, 1},
      {{u"Frame", u"Excel grid"}, 2},  // a child's title is tried after its parent's
      {{u"word"}, 0},                  // keys compare case-sensitively
  };
  for (const Case& c : cases) {
    SelectSection(c.titles, state);
    EXPECT_EQ(state.sectionIndex, c.index);
  }
}

TEST_F(TemplateEngine, OpenKeyMarksAtAnyLength) {
  // "<#>" overlaps its own ends: its key runs to the end of the text, so
  // every later mark is part of it.
  std::u16string text;
  for (int i = 0; i < 2000; ++i)
    text += u"<#>ab";
  text += u"<#Word#>w<#>";
  text += std::u16string(100, u'U') + u"(LCASE)x";
  ParseSections(text, state);
  ASSERT_EQ(state.sections.size(), 2003u);
  EXPECT_EQ(state.sections[2001].key, u"Word");
  EXPECT_EQ(state.sections[2002].key, u">" + std::u16string(100, u'U') + u"x");
  EXPECT_EQ(state.sections[2002].nameCase, 2);

  struct Case {
    std::u16string title;
    size_t index;
  };
  const Case cases[] = {
      {u"Word", 2001},
      // The last open keys still fit in a title, and are found there (with
      // the markers they hold taken out).
      {u"->ab<#Word#>w<#>" + std::u16string(100, u'U') + u"x-", 2000},
      {u">" + std::u16string(100, u'U') + u"x", 2002},
      // The others hold more than a title can: not even their beginning
      // selects them.
      {text.substr(2, 255), 0},
  };
  for (const Case& c : cases) {
    SelectSection({c.title}, state);
    EXPECT_EQ(state.sectionIndex, c.index) << platform::Utf16ToUtf8(c.title);
  }

  // Keys are kept as far as they can matter: not the rest of the text for
  // each mark, which would grow with the square of the template.
  size_t keptKeys = 0;
  for (const Section& section : state.sections)
    keptKeys += section.key.size();
  EXPECT_LT(keptKeys, state.sections.size() * (kTitleLength + 10));
}

// The blocks resolved the plain way: always the first one left, in place,
// searching again from the start. Slow for many blocks, but plainly right.
void ResolveByRescanning(std::u16string& text, bool bulgarian) {
  for (;;) {
    const size_t start = text.find(u"<IFBGR>");
    if (start == std::u16string::npos) return;
    const size_t end = text.find(u"<ENDBGR>", start);
    if (end == std::u16string::npos) return;
    const std::u16string inside = text.substr(start + 7, end - start - 7);
    const size_t split = inside.find(u"<NOBGR>");
    std::u16string chosen;
    if (bulgarian) {
      chosen = inside.substr(0, split);
    } else if (split != std::u16string::npos) {
      chosen = inside.substr(split + 7);
    }
    text.replace(start, end + 8 - start, chosen);
  }
}

TEST(ResolveBulgarianBlocks, AgreesWithResolvingByRescanning) {
  struct Case {
    std::u16string_view text;
    bool bulgarian;
    std::u16string_view resolved;
  };
  const Case cases[] = {
      {u"<IFBGR>a<NOBGR>b<ENDBGR>|<IFBGR>c<ENDBGR>", true, u"a|c"},
      {u"<IFBGR>a<NOBGR>b<ENDBGR>|<IFBGR>c<ENDBGR>", false, u"b|"},
      // The inner end closes the outer block; what is left forms another.
      {u"<IFBGR>x<IFBGR>y<ENDBGR>z<ENDBGR>", true, u"xyz"},
      // A removed block joins the text on its sides into a new one.
      {u"<IFB<IFBGR><NOBGR>q<ENDBGR>GR>a<ENDBGR>", true, u"a"},
      {u"<IFBGR>a", true, u"<IFBGR>a"},
  };
  for (const Case& c : cases) {
    std::u16string text(c.text);
    ResolveBulgarianBlocks(text, c.bulgarian);
    EXPECT_EQ(text, c.resolved) << platform::Utf16ToUtf8(c.text);
  }

  const std::u16string_view pieces[] = {u"<IFBGR>", u"<NOBGR>", u"<ENDBGR>", u"<IF", u"BGR>",
                                        u"<IFB",    u"GR>",     u"<ENDB",    u"a",   u"<"};
  std::mt19937 random(23);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 20);
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    for (int n = length(random); n > 0; --n)
      text += pieces[piece(random)];
    for (const bool bulgarian : {true, false}) {
      std::u16string fast = text, plain = text;
      ResolveBulgarianBlocks(fast, bulgarian);
      ResolveByRescanning(plain, bulgarian);
      ASSERT_EQ(fast, plain) << platform::Utf16ToUtf8(text) << (bulgarian ? " BGR" : "");
    }
  }
}

TEST_F(TemplateEngine, DatePlaceholdersWithOffsetsAndFormats) {
  state.birthDate = DayNumber(1974y / August / 12);
  state.expiryDate = DayNumber(2012y / April / 15);
  struct Case {
    std::u16string templateText, text;
  };
  const Case cases[] = {
      {u"<DOB (0,0,0) dd.mm.yyyy>", u"12.08.1974"},
      {u"<VAL (-10,0,0) yyyy>", u"2002"},
      {u"<VAL (-10,0,1) ddMMyyyy>", u"16042002"},
      {u"<DOB>", u"12.08.1974"},                 // the short date
      {u"<DOB yyyy>/<DOB mm>", u"1974/08"},      // every occurrence
      {u"<VAL (0,-5,20)>", u"05.12.2011"},       // months and days roll over
      {u"<VAL (1,2)>", u"15.04.2012"},           // two parts: no offset
      {u"<DOB dd.mm.yyyy", u"<DOB dd.mm.yyyy"},  // unclosed: stays
      // Offsets far out of range give no date, never an overflow.
      {u"[<DOB (9223372036854775807,0,0)>]", u"[]"},
      {u"[<DOB (0,-9223372036854775808,0)>]", u"[]"},
      {u"[<DOB (0,0,99999999999999999999999)>]", u"[]"},
      {u"[<VAL (-99999999999999999999999,0,0) yyyy>]", u"[]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Render(c.templateText), c.text) << platform::Utf16ToUtf8(c.templateText);
  }
  state.birthDate = 0;
  EXPECT_EQ(Render(u"[<DOB dd.mm.yyyy>]"), u"[]");
}

TEST_F(TemplateEngine, MappingPlaceholders) {
  struct Case {
    std::u16string sex, nationality, templateText, text;
  };
  const Case cases[] = {
      {u"M", u"BGR", u"<GEND M=м,F=ж>", u"м"},
      {u"X", u"BGR", u"<GEND M=м,F=ж>", u"X"},  // no match, no ZZZ: the value
      // An empty value maps only through an explicit empty key, else ZZZ.
      {u"", u"BGR", u"<GEND M=м,F=ж>", u""},
      {u"", u"BGR", u"<GEND =?,M=м>|<GEND M=м,=?>", u"?|?"},
      {u"", u"", u"<NAT BGR=България,ZZZ=друга>", u"друга"},
      {u"", u"", u"<NAT BGR=България>", u""},
      {u"M", u"ROM", u"<NAT BGR=a,ZZZ=b>", u"b"},
      {u"M", u"BGR", u"<NAT BGR=a,ZZZ=b> <NAT>", u"a BGR"},
      {u"F", u"BGR", u"<GEND   F=ж>", u"ж"},  // leading blanks go
      // Each token once, left to right: a replacement is never searched
      // again, and a token left open stays with the rest of the text.
      {u"M", u"BGR", u"<GEND M=<GEND>x<GEND F=y>", u"<GENDxM"},
      {u"M", u"BGR", u"a<GEND M=1>b<GEND M=2>c<GEND M=3", u"a1b2c<GEND M=3"},
      {u"M", u"BGR", u"<GEND M=<GEND M=x>>", u"<GEND M=x>"},
  };
  for (const Case& c : cases) {
    state.sex = c.sex;
    state.nationality = c.nationality;
    EXPECT_EQ(Render(c.templateText), c.text) << platform::Utf16ToUtf8(c.templateText);
  }
}

TEST_F(TemplateEngine, BulgarianBlocksPlainPlaceholdersAndKeys) {
  state.surname = u"IVANOV";
  state.cyrSurname = u"ИВАНОВ";
  state.cyrRegion = u"София,Витоша,бл. 5";
  state.registrationNumber = u"CA1234AB";
  const std::u16string templateText =
      u"<IFBGR><BGFAM><NOBGR><FAM><ENDBGR>|<IFBGR>bg<ENDBGR>|<BGREGION2>|<BGREGION3>"
      u"{CLEAR}<VERREG>";
  state.nationality = u"BGR";
  EXPECT_EQ(Render(templateText), u"ИВАНОВ|bg|Витоша|бл. 5{HOME}+{END}{DEL}<VERREG>");
  state.nationality = u"ROM";
  EXPECT_EQ(Render(templateText), u"IVANOV||Витоша|бл. 5{HOME}+{END}{DEL}<VERREG>");

  // Vehicle documents use the vehicle part and fill the vehicle fields.
  state.documentCode = u"M";
  state.registrationPrefix = u"CA";
  EXPECT_EQ(Render(u"main<CAR><VERREG> <VERC CA=София>"), u"CA1234AB София");
}

TEST_F(TemplateEngine, CardFields) {
  state.cardNumber = u"4111111111111234";
  state.cardValidity = DayNumber(2025y / December / 31);
  struct Case {
    std::u16string templateText, text;
  };
  const Case cases[] = {
      {u"<MSR><CNBR>", u"4111111111111234"},
      {u"<MSR><CNBR R4> <CNBR L4>", u"1234 4111"},
      {u"<MSR><CNBR R40>", u"4111111111111234"},
      {u"<MSR><CNBR X4>|<CNBR R>", u"4111111111111234|4111111111111234"},
      {u"<MSR><CVAL mm/yy>{CLEAR}", u"12/25{HOME}+{END}{DEL}"},
      {u"<MSR>[<CVAL (0,9223372036854775807,0)>]", u"[]"},
      {u"<MSR><CNBR R99999999999999999999>", u"4111111111111234"},
      {u"main only", u""},
  };
  for (const Case& c : cases) {
    ParseSections(c.templateText, state);
    FillCardFields(state, DeliveryMode::kReturn);
    EXPECT_EQ(state.result, c.text) << platform::Utf16ToUtf8(c.templateText);
  }
  // A card number that holds the token itself is not expanded forever.
  state.cardNumber = u"<CNBR X>";
  ParseSections(u"<MSR><CNBR X>|<CNBR X>", state);
  FillCardFields(state, DeliveryMode::kReturn);
  EXPECT_EQ(state.result, u"<CNBR X>|<CNBR X>");
  // Nor is one that "<CNBR>" put in: the text grew without end.
  state.cardNumber = u"1<CNBR X>2";
  ParseSections(u"<MSR><CNBR>|<CNBR X>|<CNBR>", state);
  FillCardFields(state, DeliveryMode::kReturn);
  EXPECT_EQ(state.result, u"1<CNBR X>2|1<CNBR X>2|1<CNBR X>2");
}

}  // namespace
}  // namespace korvane::formatter
