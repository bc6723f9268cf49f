/*
 * Converts between calendar dates and day numbers counted from kDayZero with std::chrono sys_days,
 * and renders a day number through a format string. DayNumberRolling first normalises out-of-range
 * months and days, then counts, and rejects years outside 100 to 9999. FormatDate walks the format
 * with ForEachDateFormatPart and turns each field into one of three things: a zero-padded number,
 * a name from strftime under the current LC_TIME locale, or zeros for time-of-day fields.
 */
#include "formatter/ole_date.hpp"

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "formatter/date_format.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

// Day number 0; 31 December 1899 is day 1 and 29 December 1899 is day -1.
constexpr sys_days kDayZero = sys_days(1899y / December / 30);

std::u16string Number(long value, int width) {
  std::string text = std::to_string(value);
  // Pads only up to the width and never cuts a longer number: Number(2024, 2) gives "2024".
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return std::u16string(text.begin(), text.end());
}

// A day or month name of the LC_TIME locale, through strftime.
std::u16string LocaleName(const char* conversion, year_month_day date) {
  const weekday wd{sys_days(date)};
  // Only the fields that %a, %A, %b and %B read are set; c_encoding counts Sunday as 0, as tm_wday
  // does.
  std::tm tm{};
  tm.tm_year = static_cast<int>(date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  tm.tm_wday = static_cast<int>(wd.c_encoding());
  char buffer[128];
  // strftime returns 0 when the name does not fit, which gives an empty name.
  const size_t length = std::strftime(buffer, sizeof buffer, conversion, &tm);
  return platform::Utf8ToUtf16(std::string_view(buffer, length));
}

}  // namespace

std::int32_t DayNumber(year_month_day date) {
  // 1 January 1900 gives 2, and kDayZero itself gives 0.
  return static_cast<std::int32_t>((sys_days(date) - kDayZero).count());
}

year_month_day DateOfDayNumber(std::int32_t day) {
  return year_month_day(kDayZero + days(day));
}

std::optional<std::int32_t> DayNumberRolling(long y, long m, long d) {
  constexpr long kLimit = 1'000'000;  // far beyond any date, small enough to add safely
  // Bounding all three first keeps y + yearShift, d - 1 and the int casts below from overflowing.
  if (std::abs(y) > kLimit || std::abs(m) > kLimit || std::abs(d) > kLimit) return std::nullopt;
  // Whole years out of the month first, then the days from the first.
  const long monthIndex = m - 1;
  // Floor division also for months below 1: m = 0 gives monthIndex -1, yearShift -1 and month 12,
  // so December of the year before; m = 13 gives yearShift 1 and month 1.
  const long yearShift = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const long monthInYear = monthIndex - yearShift * 12 + 1;
  // A loose bound that only keeps the year constructor in range; the exact check on the rolled
  // date follows.
  if (y + yearShift < 99 || y + yearShift > 10000) return std::nullopt;
  const sys_days first = sys_days(year(static_cast<int>(y + yearShift)) /
                                  month(static_cast<unsigned>(monthInYear)) / 1);
  // Day 0 of March is the last day of February, and day 32 of January is 1 February.
  const sys_days date = first + days(d - 1);
  const int dateYear = static_cast<int>(year_month_day(date).year());
  if (dateYear < 100 || dateYear > 9999) return std::nullopt;
  return static_cast<std::int32_t>((date - kDayZero).count());
}

std::u16string FormatDate(std::int32_t day, std::u16string_view format) {
  const year_month_day date = DateOfDayNumber(day);
  const int yearValue = static_cast<int>(date.year());
  const unsigned monthValue = static_cast<unsigned>(date.month());
  const unsigned dayValue = static_cast<unsigned>(date.day());
  const sys_days days = sys_days(date);
  const sys_days newYear = sys_days(date.year() / January / 1);
  const long dayOfYear = static_cast<long>((days - newYear).count()) + 1;
  const unsigned newYearWeekday = weekday(newYear).c_encoding();  // Sunday 0

  std::u16string out;
  ForEachDateFormatPart(format, [&](const DateFormatPart& part) {
    if (part.kind != DateFormatPartKind::kField) {
      out.append(part.text);
      return;
    }
    const int width = static_cast<int>(part.length);
    switch (part.field) {
      case u'd':
        // "d" gives width 1 with no padding, and "dd" pads to two digits.
        if (part.length <= 2) out += Number(dayValue, width);
        if (part.length == 3) out += LocaleName("%a", date);
        if (part.length == 4) out += LocaleName("%A", date);
        // "ddddd" formats the same day again as the short date.
        if (part.length == 5) out += FormatDate(day, u"dd.mm.yyyy");
        break;
      case u'm':
        if (part.minutes) {
          out += Number(0, width);  // minutes of a date
        } else if (part.length <= 2) {
          out += Number(monthValue, width);
        } else {
          out += LocaleName(part.length == 3 ? "%b" : "%B", date);
        }
        break;
      case u'y':
        if (part.length == 4) out += Number(yearValue, 4);
        if (part.length == 2) out += Number(yearValue % 100, 2);
        // A lone "y" is the day of the year, so 1 February gives 32.
        if (part.length == 1) out += Number(dayOfYear, 1);
        break;
      case u'q':
        // The quarter: April gives (4 + 2) / 3 = 2.
        out += Number((monthValue + 2) / 3, 1);
        break;
      case u'w':
        if (part.length == 1) {
          out += Number(weekday(days).c_encoding() + 1, 1);
        } else {
          // Weeks start on Sunday, and the week holding 1 January is week 1. In 2024, 1 January is
          // a Monday (newYearWeekday 1), so Saturday 6 January gives (5 + 1) / 7 + 1 = 1 and
          // Sunday 7 January gives 2.
          out += Number((dayOfYear - 1 + newYearWeekday) / 7 + 1, 1);
        }
        break;
      // The tokens h, n and s land here and print zeros at their width.
      default:  // the time of day: a date has none
        out += Number(0, width);
        break;
    }
  });
  return out;
}

}  // namespace korvane::formatter
