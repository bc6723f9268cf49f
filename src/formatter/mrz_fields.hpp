// The pieces of a zone the formatter reads into fields: names and dates.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

std::chrono::year_month_day Today();

// "YYMMDD" to a day number; 0 when it does not read. Two-digit years 00-29
// are 2000-2029, 30-99 are 1930-1999; a birth date after `today` goes back
// 100 years. A day beyond the month's end rolls into the next month.
std::int32_t ReadMrzDate(std::u16string_view six, bool birth,
                         std::chrono::year_month_day today = Today());

// The birth date in a 10-digit Bulgarian personal number (month + 40 for
// the 2000s, + 20 for the 1800s); 0 when there is none.
std::int32_t DateFromPersonalNumber(std::u16string_view number);

// Surname, first and second name from a zone's name field (fillers already
// blanks: "SURNAME  FIRST SECOND"), with their Cyrillic forms, by the name
// options of the state and its selected section.
void SplitNames(std::u16string_view names, FormatterState& state);

// The selected section's name case on the three names and their Cyrillic
// forms: 1 proper case, 2 lower case, 0 as they are.
void ApplyNameCase(FormatterState& state);

// The characters of a registration number before its first digit.
std::u16string RegistrationPrefix(std::u16string_view number);

// The two-letter code and the name of the nationality from the code
// table; both stay as they were when it has no entry.
void LookUpNationality(FormatterState& state);

// The age in years from the birth date, by the calendar year alone; kept
// as it was when there is no birth date.
void SetAge(FormatterState& state);

}  // namespace korvane::formatter
