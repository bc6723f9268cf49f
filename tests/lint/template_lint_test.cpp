/*
 * Checks LintTemplate against tables of templates: each listed finding must come back in the same
 * order with the same line, column, text, problem and suggestion, and the valid templates must
 * give none. ExpectFindings does every comparison and also checks that each finding's offset and
 * length cut its text out of the checked template. A last test runs every entry of
 * PlaceholderVocabulary through the checker bare, after <CAR> and after <MSR>, and needs at least
 * one of the three to pass.
 */
#include "lint/template_lint.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/common/text.hpp"
#include "recognition/placeholders.hpp"

namespace korvane::lint {
namespace {

using platform::Utf16ToUtf8;

// One finding a case expects; line and column count from 1 and are compared exactly, as is the
// suggestion, so leaving it empty asserts that no suggestion is given.
struct Expected {
  int line;
  int column;
  std::u16string text;
  Problem problem;
  std::u16string suggestion = {};
  std::u16string problemText = {};  // checked when given
};

// One finding as line:column, its quoted text, the problem's wording and its suggestion, for
// failure messages.
std::string Describe(const Finding& f) {
  return std::to_string(f.line) + ":" + std::to_string(f.column) + " \"" + Utf16ToUtf8(f.text) +
         "\" " + Utf16ToUtf8(f.problemText) + " -> \"" + Utf16ToUtf8(f.suggestion) + "\"";
}

// Compares findings with expectations position by position, so the order LintTemplate reports them
// in is part of what is checked; the list of all findings is built first so that a wrong count
// shows everything found.
void ExpectFindings(const std::vector<Finding>& found, const std::vector<Expected>& expected,
                    std::u16string_view checked) {
  SCOPED_TRACE("checked: " + Utf16ToUtf8(checked));
  std::string all;
  for (const Finding& f : found)
    all += "\n  " + Describe(f);
  // ASSERT, not EXPECT: on a wrong count the function returns here, before the loop could index
  // past the end of expected.
  ASSERT_EQ(found.size(), expected.size()) << "found:" << all;
  for (size_t i = 0; i < found.size(); ++i) {
    const Finding& f = found[i];
    const Expected& e = expected[i];
    EXPECT_EQ(f.line, e.line) << Describe(f);
    EXPECT_EQ(f.column, e.column) << Describe(f);
    EXPECT_EQ(f.text, e.text) << Describe(f);
    EXPECT_EQ(f.problem, e.problem) << Describe(f);
    EXPECT_EQ(f.suggestion, e.suggestion) << Describe(f);
    // An empty problemText in Expected means the wording is not checked, so most cases test the
    // problem code alone.
    if (!e.problemText.empty()) {
      EXPECT_EQ(f.problemText, e.problemText) << Describe(f);
    }
    // The offset and length name the same text, for an editor.
    EXPECT_EQ(checked.substr(f.offset, f.length), f.text) << Describe(f);
  }
}

// A template and every finding it must give, in order; an empty list means it must pass.
struct Case {
  std::u16string templateText;
  std::vector<Expected> findings;
};

// Columns count UTF-16 characters on their line: in the first case <FAMM> takes columns 1 to 6,
// {TABB} starts at 7, {ENTR} at 13, and after "<DOB " the date format starts at 24, so its "yyy"
// sits at 30. A line break, whether \r\n or \n alone, starts the next line at column 1.
TEST(TemplateLint, FindsWhatTheEnginesWouldNotDoAsMeant) {
  // In the last case é is column 4 of "Café"; after " <FAM> " the № is column 12 and € column 13,
  // then a blank and "a" put Ċ at 16, so each such character counts as one column.
  const Case cases[] = {
      // Typos of every kind in one line, as an operator makes them.
      {u"<FAMM>{TABB}{ENTR}<DOB dd.mm.yyy>{TAB",
       {{1, 1, u"<FAMM>", Problem::kUnknownPlaceholder, u"<FAM>"},
        {1, 7, u"{TABB}", Problem::kUnknownKeyToken, u"{TAB}"},
        {1, 13, u"{ENTR}", Problem::kUnknownKeyToken, u"{ENTER}"},
        {1, 30, u"yyy", Problem::kDateFieldSplits, u"yyyy"},
        {1, 34, u"{TAB", Problem::kUnclosedKeyToken, u"{TAB}"}}},
      // Places are the written ones: on their line, blanks inside brackets
      // and around lines included.
      {u"<FAM>\r\n  <  NAMEX >{TAB}\n\t<fam>",
       {{2, 3, u"<  NAMEX >", Problem::kUnknownPlaceholder, u"<NAME1>"},
        {3, 2, u"<fam>", Problem::kUnknownPlaceholder, u"<FAM>"}}},
      // A placeholder left open takes the text up to the next markup.
      {u"<DOB dd.mm.yyyy{TAB}<FAM>",
       {{1, 1, u"<DOB dd.mm.yyyy", Problem::kUnclosedPlaceholder, u"<DOB dd.mm.yyyy>"}}},
      {u"<VAL (-10,0,0) yyyy <PIN>",
       {{1, 1, u"<VAL (-10,0,0) yyyy", Problem::kUnclosedPlaceholder, u"<VAL (-10,0,0) yyyy>"}}},
      {u"<FAM Smith <NAME1>", {{1, 1, u"<FAM", Problem::kUnclosedPlaceholder, u"<FAM>"}}},
      {u"<NAM1", {{1, 1, u"<NAM1", Problem::kUnclosedPlaceholder, u"<NAME1>"}}},
      // Each part of a section fills its own names.
      {u"<VERREG><CAR><CNBR><MSR><PIN><CAR>",
       {{1, 1, u"<VERREG>", Problem::kFilledOnlyAfterCar},
        {1, 14, u"<CNBR>", Problem::kFilledOnlyAfterMsr},
        {1, 25, u"<PIN>", Problem::kNotFilledAfterMsr},
        {1, 30, u"<CAR>", Problem::kMarkWithoutEffect}}},
      {u"<FILE_IND>", {{1, 1, u"<FILE_IND>", Problem::kFilledOnlyInFileNames}}},
      // The pre-fill maps a name only in the card part.
      {u"Dear <FAM M=Mr,D=Dr>",
       {{1, 6, u"<FAM M=Mr,D=Dr>", Problem::kPlaceholderTakesNoOptions, u"<FAM>"}}},
      {u"<PIN 4><NAT x>",
       {{1, 1, u"<PIN 4>", Problem::kPlaceholderTakesNoOptions, u"<PIN>"},
        {1, 8, u"<NAT x>", Problem::kMappingWithoutPairs}}},
      {u"<MSR><CNBR 4><CNBR R0><CNBR L12><FAM x><NAME1-x>",
       {{1, 6, u"<CNBR 4>", Problem::kBadCardNumberSlice},
        {1, 14, u"<CNBR R0>", Problem::kBadCardNumberSlice},
        {1, 33, u"<FAM x>", Problem::kMappingWithoutPairs},
        {1, 40, u"<NAME1-x>", Problem::kPlaceholderTakesNoOptions, u"<NAME1>"}}},
      {u"<NOBGR><IFBGR>a<ENDBGR><ENDBGR><IFBGR>b",
       {{1, 1, u"<NOBGR>", Problem::kBlockMarkOutsideBlock},
        {1, 24, u"<ENDBGR>", Problem::kBlockMarkOutsideBlock},
        {1, 32, u"<IFBGR>", Problem::kUnclosedBlock}}},
      // Key tokens: repetitions, counts, pauses, near misses.
      {u"{tab 3}{F1 2}{TAB x}{WAIT}{WAIT 70000}{TAB 2000}{DEL}{clear}{#Word}{}",
       {{1, 1, u"{tab 3}", Problem::kRepetitionNotInCapitals, u"{TAB 3}"},
        {1, 8, u"{F1 2}", Problem::kKeyNotRepeatable},
        {1, 14, u"{TAB x}", Problem::kCountNotANumber},
        {1, 21, u"{WAIT}", Problem::kPauseWithoutLength},
        {1, 27, u"{WAIT 70000}", Problem::kCountAboveLimit, u"",
         u"pause above 60000 ms is taken as 60000 ms"},
        {1, 39, u"{TAB 2000}", Problem::kCountAboveLimit, u"",
         u"repetition above 1000 is taken as 1000"},
        {1, 49, u"{DEL}", Problem::kUnknownKeyToken, u"{DELETE}"},
        {1, 54, u"{clear}", Problem::kUnknownKeyToken, u"{CLEAR}"},
        {1, 61, u"{#Word}", Problem::kUnknownKeyToken, u"{#Word#}"},
        {1, 68, u"{}", Problem::kUnknownKeyToken}}},
      {u"{TAB3}{WAIT500}{CRTL}a{/CTRL}",
       {{1, 1, u"{TAB3}", Problem::kUnknownKeyToken, u"{TAB 3}"},
        {1, 7, u"{WAIT500}", Problem::kUnknownKeyToken, u"{WAIT 500}"},
        {1, 16, u"{CRTL}", Problem::kUnknownKeyToken, u"{CTRL}"}}},
      // A token left open swallows the rest; its count is kept.
      {u"{TAB 3\r\n{WAIT 7 {ENTER}",
       {{1, 1, u"{TAB 3", Problem::kUnclosedKeyToken, u"{TAB 3}"},
        {2, 1, u"{WAIT 7", Problem::kUnclosedKeyToken, u"{WAIT 7}"}}},
      // Dates.
      {u"<DOB y><VAL hh:mm><DOB dd.nn.yyyy><VAL (-10) yyyy><VAL (a,0,0)><DOB (1,2,3 yyyy>"
       u"<DOB yyyyy>",
       {{1, 6, u"y", Problem::kDateDayOfYear, u"yyyy"},
        {1, 13, u"hh", Problem::kDateTimeOfDay},
        {1, 16, u"mm", Problem::kDateTimeOfDay},
        {1, 27, u"nn", Problem::kDateTimeOfDay, u"mm"},
        {1, 40, u"(-10)", Problem::kDateOffsetNotThreeNumbers},
        {1, 57, u"a", Problem::kDateOffsetNotANumber},
        {1, 69, u"(1,2,3 yyyy", Problem::kUnclosedDateOffset},
        {1, 86, u"yyyyy", Problem::kDateFieldSplits, u"yyyy"}}},
      // Window sections.
      {u"head<#Word#>a<#Microsoft Word#>b<#ALL#>c<#ALL#>d<# ALL #>e",
       {{1, 1, u"head", Problem::kTextBeforeFirstSection},
        {1, 14, u"<#Microsoft Word#>", Problem::kSectionNeverMatches, u"",
         u"window section can never match: every title that holds its key holds the key of "
         u"<#Word#>, which comes first"},
        {1, 33, u"<#ALL#>", Problem::kDefaultSectionReplaced},
        {1, 49, u"<# ALL #>", Problem::kAllWithBlanks, u"<#ALL#>"}}},
      // An empty key holds in every title: nothing after it is chosen.
      {u"<#(LCASE)#>a<#Excel#>b", {{1, 13, u"<#Excel#>", Problem::kSectionNeverMatches}}},
      {u"x#>y<#A#>a", {{1, 2, u"#>", Problem::kSectionEndWithoutStart}}},
      {u"<#Word#>a<#Excel b", {{1, 10, u"<#Excel b", Problem::kUnclosedSectionMark}}},
      {u"a<#Excel", {{1, 2, u"<#Excel", Problem::kUnclosedSectionMark}}},
      // Characters the options file cannot carry.
      {u"Café <FAM> №€ aĊb",
       {{1, 4, u"é", Problem::kCharacterChanges, u"", u"character reaches the formatter as \"й\""},
        {1, 12, u"№", Problem::kCharacterChanges, u"", u"character reaches the formatter as \"?\""},
        {1, 13, u"€", Problem::kCharacterChanges},
        {1, 16, u"Ċ", Problem::kCharacterChanges, u"", u"character does not reach the formatter"}}},
  };
  // Each finding list is checked against its own template text, which the offset check in
  // ExpectFindings slices.
  for (const Case& c : cases)
    ExpectFindings(LintTemplate(c.templateText), c.findings, c.templateText);
}

// Templates that mix every part of a section, options, key tokens, dates, window sections and
// stray brackets; each must give no finding at all.
TEST(TemplateLint, ValidTemplatesGiveNoFinding) {
  // Stray <, >, { and } outside markup, blank lines and an empty template are among them, so none
  // of these may be reported as an unclosed mark.
  const std::u16string_view valid[] = {
      u"<#ALL#><FAM>{TAB}<NAME1>{TAB}<DOB dd.mm.yyyy>{ENTER}\r\n"
      u"<CAR><VERREG>{TAB}<VERNUM>{TAB}<VERC CA=Sofia,ZZZ=other>{ENTER}\r\n"
      u"<MSR><FAM>{TAB}<NAME1>{TAB}<CNBR R4>{TAB}<CVAL mm/yy>{ENTER}\r\n"
      u"<#Word (LCASE)(ANSI)#><BGFAM> <BGNAME1> <BGNAME2>, <DOB dd.mm.yyyy>{ENTER}",
      u"<  DOB   dd.MM.yyyy >< VAL (-10,0,0) ddMMyyyy>",
      u"<GEND M=male,F=female,=unknown>{TAB 3}{WAIT 500}{WAIT 0}{TAB 0}{#Notepad#}abc{##}"
      u"{ctrl}a{/CTRL}{enter}{Shift}{/shift}{win_key}{/WIN_KEY}{F12}{NUM_0}{a}{9}",
      u"<IFBGR>ЕГН: <PIN><NOBGR>ID: <NDOC><ENDBGR><IFBGR>само за българи<ENDBGR>",
      u"<MSR><CNBR R4> <CNBR L6> <CVAL mm/yy> <FAM M=Mr,D=Dr> <BGNAME1> {CLEAR}",
      u"{CLEAR}<AGE> <NAN> <NA2 BG=България> <DNAT> <DOC P=passport> <ADDRESS> <BGREGION1>",
      u"<DOB d mmmm yyyy> <DOB dddd> <DOB q> <DOB ww w> <DOB \"year\" yyyy> <DOB \\y> <DOB>",
      u"<#Excel 2#>a<#Excel#>b<#Word#>c",  // a key that holds a later one
      u"if x<y or 5 > 3 {HOME}+{END} } <b>bold</b> and a last {",
      u"<PIN>\r\n\r\n   \r\n<NAME1>",
      // Blanks around lines go before the formatter sees the template.
      u"   <#ALL#>x\r\n<FAM> {  \r\n",
      u"",
  };
  // An empty expected list makes ExpectFindings assert a count of zero, and its loop then checks
  // nothing further.
  for (std::u16string_view text : valid)
    ExpectFindings(LintTemplate(text), {}, text);
}

// Every placeholder the template editor offers is one the engines fill, in
// some part of a section.
TEST(TemplateLint, TheEditorsPlaceholdersAreKnown) {
  // An entry passes when its insertedText gives no finding bare, after <CAR> or after <MSR>, since
  // some placeholders are filled only in one part of a section, as the <VERREG> and <PIN> cases
  // above show.
  for (const PlaceholderEntry& entry : PlaceholderVocabulary()) {
    const std::u16string inserted(entry.insertedText);
    bool filledSomewhere = false;
    // The || stops calling LintTemplate once one form has passed.
    for (const std::u16string& text : {inserted, u"<CAR>" + inserted, u"<MSR>" + inserted})
      filledSomewhere = filledSomewhere || LintTemplate(text).empty();
    // The failure names the entry by its name, not by the inserted text.
    EXPECT_TRUE(filledSomewhere) << Utf16ToUtf8(entry.name);
  }
}

}  // namespace
}  // namespace korvane::lint
