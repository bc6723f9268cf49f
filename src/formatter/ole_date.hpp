// Dates as the formatter keeps them: day numbers counted from 30 December
// 1899 (day 1 is 31 December 1899), 0 meaning no date, formatted with the
// format language of OLE Automation ("dd.mm.yyyy", "dddd d mmmm", ...).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::formatter {

std::int32_t DayNumber(std::chrono::year_month_day date);
std::chrono::year_month_day DateOfDayNumber(std::int32_t day);

// The date of year, month and day where months and days out of range roll
// over into the neighbouring months and years (month 13 is January of the
// next year, day 0 the last day of the month before). Nothing outside the
// years 100 to 9999, the range of OLE Automation dates.
std::optional<std::int32_t> DayNumberRolling(long year, long month, long day);

// Tokens (letters in either case): d dd ddd dddd ddddd (short date,
// dd.MM.yyyy), m mm mmm mmmm (minutes right after an hour token), y (day of
// the year), yy yyyy, q, w (weekday, Sunday 1), ww (week; the week of 1
// January is the first), h hh n nn s ss (time of day, 0 for a date).
// Quoted text and characters after a backslash are copied; every other
// character is a literal. Day and month names come from the LC_TIME locale.
std::u16string FormatDate(std::int32_t day, std::u16string_view format);

}  // namespace korvane::formatter
