/*
 * Tests FormatMrzResult, which fills a parsed template's placeholders from up to three
 * machine-readable-zone lines. The fixture sets a small code table and an untitled foreground
 * window. Format parses a template with ParseSections, then formats in kReturn mode, so the text
 * lands in state.result. Separate tests cover ReadMrzDate against a reference day and
 * DateFromPersonalNumber.
 */
#include "formatter/mrz_result.hpp"

#include <gtest/gtest.h>

#include "formatter/mrz_fields.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/sections.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

// Every field the tests check; <CAR> starts a vehicle part and <MSR> a card part, and the kind of
// zone read picks which part renders.
constexpr std::u16string_view kFieldList =
    u"<DOC>|<DNAT>|<NDOC>|<DOB yyyy-mm-dd>|<GEND>|<VAL yyyy-mm-dd>|<NAT>|<PIN>|"
    u"<FAM>|<NAME1>|<NAME2>|<BGFAM>|<NA2>|<NAN>"
    u"<CAR><DNAT>|<NDOC>|<VERREG>|<VERNUM>|<PIN>|<DOB yyyy-mm-dd>|<VERC>|<FAM>|<NAME1>|<NAME2>"
    u"<MSR><CNBR R4>|<CVAL dd.mm.yyyy>";

class MrzResult : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetSystemForegroundWindow(&noTitle_);
    // Index 0 stays an empty entry, as ReadCodeTable leaves it.
    state.codes = {{},
                   {u"BGR", u"BG", u"България"},
                   {u"DEU", u"DE", u"Германия"},
                   {u"ROM", u"RO", u"Румъния"}};
  }
  std::u16string Format(std::u16string_view templateText, std::u16string_view l1,
                        std::u16string_view l2, std::u16string_view l3 = u"") {
    ParseSections(templateText, state);
    FormatMrzResult(state, u"", u"", l1, l2, l3, DeliveryMode::kReturn);
    return state.result;
  }
  void TearDown() override { platform::SetSystemForegroundWindow(nullptr); }

  FormatterState state;
  platform::FixedForegroundWindow noTitle_{u""};
};

TEST_F(MrzResult, EveryZoneLayout) {
  struct Case {
    const char* what;
    std::u16string l1, l2, l3, text;
  };
  // The vehicle owner's birth date comes from the personal number: month 52 in 0552125678 gives
  // 2005-12-12.
  const Case cases[] = {
      {"passport", u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
       u"L898902C36UTO7408122F1204159ZE184226B<<<<<10", u"",
       u"P|UTO|L898902C3|1974-08-12|F|2012-04-15|UTO|ZE184226B|ERIKSSON|ANNA|MARIA|ЕРИКСОН||"},
      {"visa", u"V<UTOERIKSSON<<ANNA<<<<<<<<<<<<<<<<<<<<<<<<<",
       u"L8988901C4XXX4009078F96121096ZE184226B<<<<<<", u"",
       u"V|UTO|L8988901C|1940-09-07|F|1996-12-10|XXX|6ZE184226B|ERIKSSON|ANNA||ЕРИКСОН||"},
      {"Bulgarian three-line card", u"IDBGR6401234569<<<<<<<<<<<<<<<",
       u"9204122F3102282BGR9204125678<4", u"IVANOVA<<MARIA<<<<<<<<<<<<<<<<",
       // Expiry year 31 reads as 1931: the two-digit window ends at 2029.
       u"I|BGR|640123456|1992-04-12|F|1931-02-28|BGR|9204125678|IVANOVA|MARIA||ИВАНОВА|BG|"
       u"България"},
      {"German card: D becomes DEU", u"IDD<<MUSTERMANN<<ERIKA<<<<<<<<<<<<<<",
       u"T220001293D<<6408125<1710319<<<<<<<4", u"",
       u"I|DEU|T22000129|1964-08-12||2017-10-31|DEU||MUSTERMANN|ERIKA||МУСТЕРМАНН|DE|Германия"},
      {"French card", u"IDFRATEST<NAME<<<<<<<<<<<<<<<<0CHE02",
       u"1710GVA123451ROBERTA<<<<<<<9112311F2", u"",
       u"I|FRA|1710GVA12345|1991-12-31|F||FRA||TEST NAME|ROBERTA||ТЕСТ НАМЕ||"},
      {"Romanian card: ROU becomes ROM", u"IDROUPOPESCU<<ANA<MARIA<<<<<<<<<<<<<",
       u"AB12345674ROU8503151F3001019212345611", u"",
       u"I|ROM|AB1234567|1985-03-15|F|1930-01-01|ROM|2850315123456|POPESCU|ANA|MARIA|ПОПЕСЦУ|RO|"
       u"Румъния"},
      {"other two-line card: passport layout", u"I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<",
       u"D231458907UTO7408122F1204159<<<<<<<6", u"",
       u"I|UTO|D23145890|1974-08-12|F|2012-04-15|UTO|6|ERIKSSON|ANNA|MARIA|ЕРИКСОН||"},
      {"three-line card without its third line", u"IDBGR6401234569<<<<<<<<<<<<<<<",
       u"9204122F3102282BGR9204125678<4", u"",
       u"I|BGR|9204122F3||0||022|4|64O1234569|||64О1234569||"},
      {"vehicle of a Bulgarian owner born in the 2000s", u"MEBGR12345678900<CA1234AB5<<<<",
       u"WVWZZZ1JZXW0000010552125678<<<", u"IVANOV<<GEORGI<PETROV<<<<<<<<<",
       u"BGR|234567890|CA1234AB|WVWZZZ1JZXW000001|0552125678|2005-12-12|CA|IVANOV|GEORGI|PETROV"},
      {"unknown first line: every field empty", u"X<UTOERIKSSON", u"L898902C36", u"",
       u"|||||||||||||"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(kFieldList, c.l1, c.l2, c.l3), c.text)
        << c.what << ": " << platform::Utf16ToUtf8(state.result);
  }
}

TEST_F(MrzResult, NamesFollowTheNameOptionsAndTheSectionCase) {
  const std::u16string l1 = u"IDBGR6401234569<<<<<<<<<<<<<<<";
  const std::u16string l2 = u"9204122F3102282BGR9204125678<4";
  const std::u16string l3 = u"IVANOVA<<MARIA<DIMITROVA<<<<<<";
  // nameScript 0 keeps Latin letters; with 1 a Bulgarian holder's names turn Cyrillic while a UTO
  // passport stays Latin.
  EXPECT_EQ(Format(u"<FAM> <NAME1> <NAME2>", l1, l2, l3), u"IVANOVA MARIA DIMITROVA");
  state.nameScript = 1;  // Cyrillic for Bulgarians
  EXPECT_EQ(Format(u"<FAM> <NAME1> <NAME2>", l1, l2, l3), u"ИВАНОВА МАРИЯ ДИМИТРОВА");
  EXPECT_EQ(Format(u"<FAM> <NAME1>", u"P<UTOERIKSSON<<ANNA<<<<", u"L898902C36UTO7408122F12"),
            u"ERIKSSON ANNA");
  state.nameScript = 0;
  state.nameCase = 1;  // UCASE=1 of Options.ini: the default section's case
  // UCASE=1 gives the default section title case, while <BGNAME1> comes out in Cyrillic.
  EXPECT_EQ(Format(u"<FAM> <BGNAME1>", l1, l2, l3), u"Ivanova Мария");
  platform::FixedForegroundWindow word(u"Letter - Word");
  platform::SetSystemForegroundWindow(&word);
  // Under the Word window only the Word section renders, and (LCASE) lower-cases its name.
  EXPECT_EQ(Format(u"<#ALL#><FAM><#Word (LCASE)#><NAME2>", l1, l2, l3), u"dimitrova");
  platform::SetSystemForegroundWindow(&noTitle_);
  state.nameCase = 0;
  // A second name of one letter is dropped; zeros in names are read as O.
  EXPECT_EQ(Format(u"[<FAM>|<NAME1>|<NAME2>]", l1, l2, u"P0P0V<<IVAN<P<<<<<<<"), u"[POPOV|IVAN|]");
}

TEST_F(MrzResult, AgeAndRegionAndTheCodeTable) {
  // The first argument fills <REGION> as given; split at the comma, its two parts come out in
  // Cyrillic as <BGREGION1> and <BGREGION2>.
  ParseSections(u"<AGE>|<BGREGION1>|<BGREGION2>|<REGION>|<NAN>", state);
  FormatMrzResult(state, u"Sofia,Vitosha", u"", u"P<UTOERIKSSON<<ANNA",
                  u"L898902C36BGR7408122F1204159", u"", DeliveryMode::kReturn);
  // The expected age is this year minus 1974, the birth year on the line, whatever the day.
  const int age = static_cast<int>(Today().year()) - 1974;
  EXPECT_EQ(state.result,
            platform::Utf8ToUtf16(std::to_string(age)) + u"|София|Витоша|Sofia,Vitosha|България");
}

TEST_F(MrzResult, CardReads) {
  // A first line starting with C is a card read: the last four digits after ! and, from 2512 after
  // =, the month's last day 31.12.2025.
  EXPECT_EQ(Format(kFieldList, u"C", u"!4111111111111234=2512101?"), u"1234|31.12.2025");
  // The track may come on the third line; 99 is too short for a date, which is left empty.
  EXPECT_EQ(Format(kFieldList, u"Cjunk", u"", u"!4111111111111234=99"), u"1234|");
  // Without a track nothing renders.
  EXPECT_EQ(Format(kFieldList, u"C", u"no track"), u"");
  // Issuer-like fields and the card survive; the document fields do not.
  EXPECT_EQ(state.cardNumber, u"");
}

TEST(ReadMrzDate, TwoDigitYearsAndBirthDatesInTheFuture) {
  // The reference day ReadMrzDate measures birth dates against.
  const year_month_day in2010 = 2010y / June / 1;
  struct Case {
    std::u16string six;
    bool birth;
    std::int32_t day;
  };
  // A birth date after the reference day goes back a century; 740231 rolls over three days into
  // March 3; month 13, day 00, short, letter or blank input give 0.
  const Case cases[] = {
      {u"250101", true, DayNumber(1925y / January / 1)},   // 2025 lies ahead: a century back
      {u"250101", false, DayNumber(2025y / January / 1)},  // an expiry date stays
      {u"300101", false, DayNumber(1930y / January / 1)},
      {u"740231", true, DayNumber(1974y / March / 3)},  // rolls into March
      {u"741301", true, 0},
      {u"740800", true, 0},
      {u"7408", true, 0},
      {u"74AB12", true, 0},
      {u"      ", true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadMrzDate(c.six, c.birth, in2010), c.day) << platform::Utf16ToUtf8(c.six);
  }
}

TEST(DateFromPersonalNumber, TheCenturyIsInTheMonth) {
  struct Case {
    std::u16string number;
    std::int32_t day;
  };
  // The month digits carry the century: 52 gives December 2005 and 22 gives February 1899; month
  // 13, day 00, nine digits or a letter O give 0.
  const Case cases[] = {
      {u"7501011234", DayNumber(1975y / January / 1)},
      {u"0552125678", DayNumber(2005y / December / 12)},
      {u"9922011234", DayNumber(1899y / February / 1)},
      {u"7513011234", 0},
      {u"7501001234", 0},
      {u"750101123", 0},
      {u"75O1011234", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateFromPersonalNumber(c.number), c.day) << platform::Utf16ToUtf8(c.number);
  }
}

}  // namespace
}  // namespace korvane::formatter
