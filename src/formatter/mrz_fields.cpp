/*
 * Turns raw pieces of a machine-readable zone into formatter fields. Six-digit dates become day
 * numbers, and the name field becomes surname and given names with Cyrillic forms. It also yields
 * the registration prefix, the nationality's code-table entry and an age. The name functions write
 * straight into the FormatterState and read its name script, nationality and selected section, so
 * those must be set before SplitNames runs.
 */
#include "formatter/mrz_fields.hpp"

#include <algorithm>

#include "formatter/ole_date.hpp"
#include "formatter/transliteration.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

using namespace std::chrono;

bool AllDigits(std::u16string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

int TwoDigits(std::u16string_view text, size_t at) {
  // Callers check AllDigits first; this does no digit check of its own.
  return (text[at] - u'0') * 10 + (text[at + 1] - u'0');
}

}  // namespace

year_month_day Today() {
  return year_month_day(floor<days>(system_clock::now()));
}

std::int32_t ReadMrzDate(std::u16string_view six, bool birth, year_month_day today) {
  if (six.size() != 6 || !AllDigits(six)) return 0;
  const int yy = TwoDigits(six, 0), mm = TwoDigits(six, 2), dd = TwoDigits(six, 4);
  if (mm == 0 || mm > 12 || dd == 0 || dd > 31) return 0;
  // The century split: yy 29 gives 2029, yy 30 gives 1930.
  const int year = yy < 30 ? 2000 + yy : 1900 + yy;
  std::int32_t date = DayNumberRolling(year, mm, dd).value_or(0);
  // With today 2025-06-01, birth "250715" first reads as 2025-07-15, which is after today, so it
  // becomes 1925-07-15; expiry dates are never moved back.
  if (birth && date > DayNumber(today)) date = DayNumberRolling(year - 100, mm, dd).value_or(0);
  return date;
}

std::int32_t DateFromPersonalNumber(std::u16string_view number) {
  if (number.size() != 10 || !AllDigits(number)) return 0;
  const int yy = TwoDigits(number, 0);
  int mm = TwoDigits(number, 2);
  const int dd = TwoDigits(number, 4);
  int year = 1900 + yy;
  // Bulgarian month offsets: "0541150000" has month 41, so May 2005; month 25 would be May 1805;
  // month 05 stays 1905.
  if (mm > 40) {
    mm -= 40;
    year = 2000 + yy;
  } else if (mm > 20) {
    mm -= 20;
    year = 1800 + yy;
  }
  if (mm < 1 || mm > 12 || dd < 1 || dd > 31) return 0;
  return DayNumberRolling(year, mm, dd).value_or(0);
}

void SplitNames(std::u16string_view names, FormatterState& state) {
  std::u16string surname(names);
  // A zero digit in the name field is read as the letter O.
  std::replace(surname.begin(), surname.end(), u'0', u'O');
  std::u16string first, second;
  // Two blanks separate the surname from the given names, which end at the next double blank; the
  // first single blank inside them splits first from second name, so "IVANOV  PETAR IVAN" gives
  // IVANOV, PETAR, IVAN.
  if (const size_t gap = surname.find(u"  "); gap != std::u16string::npos) {
    first = surname.substr(gap + 2);
    surname.resize(gap);
    if (const size_t end = first.find(u"  "); end != std::u16string::npos) first.resize(end);
    if (const size_t blank = first.find(u' '); blank != std::u16string::npos) {
      second = first.substr(blank + 1);
      first.resize(blank);
    }
  }
  state.surname = platform::TrimBlanks(surname);
  state.firstName = platform::TrimBlanks(first);
  state.secondName = platform::TrimBlanks(second);
  // A one-letter second name, such as an initial, is dropped.
  if (state.secondName.size() == 1) state.secondName.clear();

  state.cyrSurname = TransliterateWord(state.surname);
  state.cyrFirstName = TransliterateWord(state.firstName);
  state.cyrSecondName = TransliterateWord(state.secondName);
  // Cyrillic forms are always computed; they replace the Latin names only for script 2, or script
  // 1 with nationality "BGR".
  if (state.nameScript == 2 || (state.nameScript == 1 && state.nationality == u"BGR")) {
    state.surname = state.cyrSurname;
    state.firstName = state.cyrFirstName;
    state.secondName = state.cyrSecondName;
  }

  ApplyNameCase(state);
}

void ApplyNameCase(FormatterState& state) {
  // A section index out of range means case 0, names left as they are.
  const std::uint8_t nameCase =
      state.sectionIndex < state.sections.size() ? state.sections[state.sectionIndex].nameCase : 0;
  for (std::u16string* name : {&state.surname, &state.firstName, &state.secondName,
                               &state.cyrSurname, &state.cyrFirstName, &state.cyrSecondName}) {
    if (nameCase == 1) *name = platform::ProperCaseWords(*name);
    if (nameCase == 2) *name = platform::LowerLetters(*name);
  }
}

std::u16string RegistrationPrefix(std::u16string_view number) {
  const auto digit =
      std::find_if(number.begin(), number.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  return std::u16string(number.begin(), digit);
}

void LookUpNationality(FormatterState& s) {
  if (s.nationality.empty()) return;
  // The search skips the empty entry 0; an empty table is searched from its start and finds
  // nothing.
  const auto entry = std::find_if(s.codes.begin() + (s.codes.empty() ? 0 : 1), s.codes.end(),
                                  [&s](const CodeEntry& e) { return e.alpha3 == s.nationality; });
  if (entry == s.codes.end()) return;
  s.nationalityAlpha2 = entry->alpha2;
  s.nationalityName = entry->name;
}

void SetAge(FormatterState& state) {
  if (state.birthDate == 0) return;
  // Only the years are subtracted: someone born in December 2000 counts as 25 throughout 2025.
  const int age =
      static_cast<int>(Today().year()) - static_cast<int>(DateOfDayNumber(state.birthDate).year());
  state.age = platform::Utf8ToUtf16(std::to_string(age));
}

}  // namespace korvane::formatter
