/*
 * Tests the day numbering of OLE dates and the date format language built on it, where DayNumber
 * counts days so that 31 December 1899 is day 1 and DateOfDayNumber maps a number back to a date.
 * DayNumberRolling lets months and days run past their ranges into neighbouring months and years.
 * FormatDate expands a format against a day number, and ScanDateFormat splits a format into
 * contiguous parts that FormatDate's fields are built from.
 */
#include "formatter/ole_date.hpp"

#include <gtest/gtest.h>

#include <random>

#include "formatter/date_format.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

// Day 0 is 30 December 1899, so each later date is its distance in days from there.
TEST(DayNumber, CountsFromThe30thOfDecember1899) {
  EXPECT_EQ(DayNumber(1899y / December / 31), 1);
  EXPECT_EQ(DayNumber(1900y / January / 1), 2);
  EXPECT_EQ(DayNumber(1974y / August / 12), 27253);
  EXPECT_EQ(DateOfDayNumber(27253), 1974y / August / 12);
}

TEST(DayNumberRolling, MonthsAndDaysRollIntoNeighbours) {
  struct Case {
    long y, m, d;
    year_month_day expected;
  };
  // Month 13 is January of the next year, month 0 is December of the year before, and day 0 is the
  // last day of the previous month; day -1 of March is 28 February in 2024.
  const Case cases[] = {
      {2024, 13, 1, 2025y / January / 1},   {2024, 0, 15, 2023y / December / 15},
      {2024, -12, 1, 2022y / December / 1}, {2024, 1, 0, 2023y / December / 31},
      {2023, 2, 29, 2023y / March / 1},     {2024, 2, 29, 2024y / February / 29},
      {2024, 3, -1, 2024y / February / 28}, {2014, 4, 15 + 366, 2015y / April / 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayNumberRolling(c.y, c.m, c.d), DayNumber(c.expected))
        << c.y << " " << c.m << " " << c.d;
  }
  // Year 10000, year 99 and a day offset of a hundred million all give no day number rather than a
  // wrapped value.
  EXPECT_EQ(DayNumberRolling(10000, 1, 1), std::nullopt);
  EXPECT_EQ(DayNumberRolling(99, 12, 31), std::nullopt);
  EXPECT_EQ(DayNumberRolling(2000, 1, 100'000'000), std::nullopt);
}

TEST(FormatDate, TheOleAutomationFormatLanguage) {
  // Monday 12 August 1974 and Sunday 1 January 2012.
  const std::int32_t monday = DayNumber(1974y / August / 12);
  const std::int32_t newYear = DayNumber(2012y / January / 1);
  struct Case {
    std::int32_t day;
    std::u16string format, text;
  };
  // In "y q w ww", y is the day of the year, q the quarter, w the weekday counted from Sunday as 1
  // and ww the week of the year.
  const Case cases[] = {
      {monday, u"dd.mm.yyyy", u"12.08.1974"},
      {monday, u"d/m/yy", u"12/8/74"},
      {monday, u"ddMMyyyy", u"12081974"},
      {monday, u"ddddd", u"12.08.1974"},
      {monday, u"ddd dddd", u"Mon Monday"},
      {monday, u"mmm mmmm", u"Aug August"},
      {monday, u"y q w ww", u"224 3 2 33"},
      {newYear, u"y w ww", u"1 1 1"},
      {monday, u"hh:mm", u"00:00"},
      {monday, u"yyyy\"г.\"", u"1974г."},
      {monday, u"\\d\\d d", u"dd 12"},
      {monday, u"yyyy-mm", u"1974-08"},
      {DayNumber(2012y / January / 8), u"ww w", u"2 1"},
      // A run longer than its letter takes goes on as the next field.
      {monday, u"ddddddd", u"12.08.197412"},
      {monday, u"dDdDdDdDdDdD", u"12.08.197412.08.197412"},
      {monday, u"yyyyyyy", u"197474224"},
      {monday, u"mmmmmmm", u"AugustAug"},
      {monday, u"hh:mmmmmm", u"00:August08"},
      {monday, u"hh:mmd", u"00:0012"},
      {monday, u"ssssswwwqq", u"0000033233"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(c.day, c.format), c.text)
        << platform::Utf16ToUtf8(c.format) << " -> "
        << platform::Utf16ToUtf8(FormatDate(c.day, c.format));
  }
}

// Every field knows the whole rest of its letter's run, however the format
// mixes runs, cases, quotes and escapes; the parts cover the format in order.
TEST(ScanDateFormat, FieldsKnowTheRestOfTheirRun) {
  // Field letters in both cases are mixed with separators, a quote, a backslash and an unknown
  // letter, so runs meet escapes and quoting.
  const std::u16string_view letters = u"dDmMyYqwhns:. \"\\x";
  // A fixed seed makes every failing format reproducible.
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> letter(0, letters.size() - 1);
  std::uniform_int_distribution<int> runLength(1, 12);
  for (int i = 0; i < 2000; ++i) {
    std::u16string format;
    for (int runs = 0; runs < 6; ++runs)
      format.append(static_cast<size_t>(runLength(random)), letters[letter(random)]);
    size_t covered = 0;
    // Each part must begin exactly where the previous one ended.
    for (const DateFormatPart& part : ScanDateFormat(format)) {
      ASSERT_EQ(part.position, covered) << platform::Utf16ToUtf8(format);
      covered += part.length;
      if (part.kind != DateFormatPartKind::kField) continue;
      // The run is counted case-insensitively from the part's own position to the end of its
      // letter's run, so a later field in the same run reports a shorter run.
      size_t run = 0;
      while (part.position + run < format.size() &&
             platform::AsciiToLower(format[part.position + run]) == part.field)
        ++run;
      ASSERT_EQ(part.run, run) << platform::Utf16ToUtf8(format) << " at " << part.position;
    }
    // The parts together must cover the whole format.
    EXPECT_EQ(covered, format.size()) << platform::Utf16ToUtf8(format);
  }
}

}  // namespace
}  // namespace korvane::formatter
