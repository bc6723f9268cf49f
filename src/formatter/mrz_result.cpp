/*
 * Fills the formatter's document fields from one read. FormatMrzResult clears the previous
 * document, selects a section, stores region and address with their Cyrillic forms, and joins the
 * three zone lines with CRs. Text starting with "C" is read as a card track and goes to
 * FillCardFields. Any other zone has its layout chosen by document code and state, and its fields
 * are read from fixed 1-based columns. Country codes are then normalised, the nationality looked
 * up and the age set, all before FillFields reads them.
 */
#include "formatter/mrz_result.hpp"

#include <algorithm>
#include <vector>

#include "formatter/mrz_fields.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/sections.hpp"
#include "formatter/transliteration.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

// The fields every zone read starts from; issuer, issuer code and the card
// fields survive from earlier calls.
void ClearDocumentFields(FormatterState& state) {
  // Region and address are not cleared here because FormatMrzResult overwrites them on every call.
  for (std::u16string* field :
       {&state.documentCode, &state.issuingState, &state.documentNumber, &state.sex,
        &state.nationality, &state.personalNumber, &state.surname, &state.firstName,
        &state.secondName, &state.age, &state.cyrSurname, &state.cyrFirstName, &state.cyrSecondName,
        &state.nationalityAlpha2, &state.nationalityName, &state.registrationNumber,
        &state.vehicleIdNumber, &state.registrationPrefix}) {
    field->clear();
  }
  state.birthDate = 0;
  state.expiryDate = 0;
}

// Characters `first` (1-based) to `last` of a line; shorter or empty where
// the line ends first.
std::u16string Mid(const std::u16string& line, size_t first, size_t last = std::u16string::npos) {
  // Columns are 1-based and inclusive: Mid(line, 3, 5) gives indices 2..4, and Mid(line, 6) the
  // rest from index 5; a start past the end gives an empty string.
  if (first - 1 >= line.size()) return {};
  return line.substr(first - 1, last == std::u16string::npos ? last : last - first + 1);
}

std::u16string Trimmed(const std::u16string& line, size_t first, size_t last) {
  return platform::TrimBlanks(Mid(line, first, last));
}

void ReadPassport(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = Mid(l[0], 1, 1);
  s.issuingState = Mid(l[0], 3, 5);
  s.documentNumber = Trimmed(l[1], 1, 9);
  s.nationality = Mid(l[1], 11, 13);
  s.birthDate = ReadMrzDate(Mid(l[1], 14, 19), true);
  s.sex = Mid(l[1], 21, 21);
  s.expiryDate = ReadMrzDate(Mid(l[1], 22, 27), false);
  s.personalNumber = Trimmed(l[1], 29, 41);
  SplitNames(Mid(l[0], 6), s);
}

void ReadVehicle(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = u"M";
  s.issuingState = Mid(l[0], 3, 5);
  s.nationality = s.issuingState;
  s.documentNumber = Trimmed(l[0], 7, 15);
  s.registrationNumber = Trimmed(l[0], 18, 25);
  s.vehicleIdNumber = Trimmed(l[1], 1, 17);
  s.personalNumber = Trimmed(l[1], 18, 30);
  // A birth date is read only from a Bulgarian personal number; other states leave it 0.
  if (s.issuingState == u"BGR") s.birthDate = DateFromPersonalNumber(s.personalNumber);
  s.registrationPrefix = RegistrationPrefix(s.registrationNumber);
  SplitNames(l[2], s);
}

void ReadThreeLineCard(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = u"I";
  s.issuingState = Mid(l[0], 3, 5);
  s.documentNumber = Mid(l[0], 6, 14);
  s.birthDate = ReadMrzDate(Mid(l[1], 1, 6), true);
  s.sex = Mid(l[1], 8, 8);
  s.expiryDate = ReadMrzDate(Mid(l[1], 9, 14), false);
  s.nationality = Mid(l[1], 16, 18);
  s.personalNumber = Mid(l[1], 19, 28);
  SplitNames(l[2], s);
}

void ReadGermanCard(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = Mid(l[0], 1, 1);
  s.issuingState = Mid(l[0], 3, 5);
  s.documentNumber = Trimmed(l[1], 1, 9);
  s.nationality = Mid(l[1], 11, 13);
  s.birthDate = ReadMrzDate(Mid(l[1], 14, 19), true);
  s.expiryDate = ReadMrzDate(Mid(l[1], 22, 27), false);
  SplitNames(Mid(l[0], 6), s);
}

void ReadFrenchCard(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = Mid(l[0], 1, 1);
  s.issuingState = Mid(l[0], 3, 5);
  s.nationality = s.issuingState;
  s.documentNumber = Trimmed(l[1], 1, 12);
  s.birthDate = ReadMrzDate(Mid(l[1], 28, 33), true);
  s.sex = Mid(l[1], 35, 35);
  // The surname on line 1, the given names on line 2.
  std::u16string given = Mid(l[1], 14, 27);
  platform::ReplaceAll(given, u"  ", u" ");
  SplitNames(Trimmed(l[0], 6, 27) + u"  " + given, s);
}

void ReadRomanianCard(const std::vector<std::u16string>& l, FormatterState& s) {
  s.documentCode = Mid(l[0], 1, 1);
  s.issuingState = Mid(l[0], 3, 5);
  s.nationality = s.issuingState;
  s.documentNumber = Trimmed(l[1], 1, 9);
  s.birthDate = ReadMrzDate(Mid(l[1], 14, 19), true);
  s.sex = Mid(l[1], 21, 21);
  s.expiryDate = ReadMrzDate(Mid(l[1], 22, 27), false);
  // Sex and century digit, birth date, then the rest of the personal number.
  s.personalNumber = Mid(l[1], 29, 29) + Mid(l[1], 14, 19) + Mid(l[1], 30, 35);
  SplitNames(Mid(l[0], 6), s);
}

void ReadZoneFields(FormatterState& s) {
  std::u16string zone = s.zoneText;
  std::replace(zone.begin(), zone.end(), u'<', u' ');
  std::vector<std::u16string> lines;
  for (size_t start = 0;;) {
    const size_t cr = zone.find(u'\r', start);
    // Split at CR only: "A\rB" gives "A" and "B", and an empty zone gives one empty line.
    lines.push_back(zone.substr(start, cr == std::u16string::npos ? cr : cr - start));
    if (cr == std::u16string::npos) break;
    start = cr + 1;
  }
  // At least two lines exist, possibly empty, so the two-line readers can index l[1]; l[2] is only
  // used in branches that check n >= 3.
  if (lines.size() < 2) lines.resize(2);
  const size_t n = lines.size();
  const std::u16string& line1 = lines[0];
  // An empty first line gives NUL, which matches no branch, so nothing is read.
  const char16_t code = line1.empty() ? u'\0' : line1[0];
  // The state is taken after '<' became blanks, so "D<<" compares as "D  ".
  const std::u16string state = Mid(line1, 3, 5);

  // Order matters: a three-line "I" zone is read as a three-line card before any state is checked,
  // and an "I" zone with another state falls back to the passport layout.
  if (code == u'P' || code == u'V') {
    ReadPassport(lines, s);
  } else if (code == u'M' && n >= 3) {
    ReadVehicle(lines, s);
  } else if (code == u'I' && n >= 3) {
    ReadThreeLineCard(lines, s);
  } else if (code == u'I' && state == u"D  ") {
    ReadGermanCard(lines, s);
  } else if (code == u'I' && state == u"FRA") {
    ReadFrenchCard(lines, s);
  } else if (code == u'I' && (state == u"ROU" || state == u"ROM")) {
    ReadRomanianCard(lines, s);
  } else if (code == u'I') {
    ReadPassport(lines, s);
  }
}

// Germany's one-letter code and Romania's new one, as the code table has them.
void NormalizeCountry(std::u16string& code) {
  const std::u16string trimmed = platform::TrimBlanks(code);
  // The comparison uses the trimmed value, but the whole field is replaced: "D  " becomes "DEU",
  // "ROU" becomes "ROM".
  if (trimmed == u"D") code = u"DEU";
  if (trimmed == u"ROU") code = u"ROM";
}

// A card read: "C", then lines of which the first "!" line is the track,
// "number=YYMM...".
void ReadCard(FormatterState& s, DeliveryMode mode) {
  s.cardNumber.clear();
  s.cardValidity = 0;
  // substr(1) skips the leading "C"; the caller only gets here when the text starts with it.
  std::u16string_view rest = std::u16string_view(s.zoneText).substr(1);
  std::u16string track;
  bool found = false;
  // The loop stops at the first line starting with '!', or after the last line.
  while (!found) {
    const size_t cr = rest.find(u'\r');
    const std::u16string_view line = rest.substr(0, cr);
    if (!line.empty() && line[0] == u'!') {
      track = line.substr(1);
      found = true;
    }
    if (cr == std::u16string_view::npos) break;
    rest.remove_prefix(cr + 1);
  }
  // Without a track, the card number and validity stay cleared and no fields are filled.
  if (!found) return;  // nothing is produced
  const size_t equals = track.find(u'=');
  // Without '=', substr(0, npos) makes the whole track the card number.
  s.cardNumber = platform::TrimBlanks(std::u16string_view(track).substr(0, equals));
  if (equals != std::u16string::npos) {
    const std::u16string second =
        track.substr(equals + 1, track.find(u'=', equals + 1) - equals - 1);
    if (second.size() > 3 && std::all_of(second.begin(), second.begin() + 4,
                                         [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
      // For "2712..." yy is 27 and mm is 12, so the call gets year 2027, month 13 and day 0.
      const int yy = (second[0] - u'0') * 10 + (second[1] - u'0');
      const int mm = (second[2] - u'0') * 10 + (second[3] - u'0');
      if (mm >= 1 && mm <= 12) {
        // The last day of the month: day 0 of the next one.
        s.cardValidity = DayNumberRolling(yy < 30 ? 2000 + yy : 1900 + yy, mm + 1, 0).value_or(0);
      }
    }
  }
  FillCardFields(s, mode);
}

}  // namespace

void FormatMrzResult(FormatterState& state, std::u16string_view region, std::u16string_view address,
                     std::u16string_view mrz1, std::u16string_view mrz2, std::u16string_view mrz3,
                     DeliveryMode mode) {
  ClearDocumentFields(state);
  // Only the return mode starts with an empty result; other modes keep what is there.
  if (mode == DeliveryMode::kReturn) state.result.clear();
  // The section is chosen before any names are split, because ApplyNameCase reads the selected
  // section.
  SelectSection(state);
  state.cyrRegion = TransliterateText(region);
  state.region = region;
  state.cyrAddress = TransliterateText(address);
  state.address = address;
  state.zoneText =
      std::u16string(mrz1) + u'\r' + std::u16string(mrz2) + u'\r' + std::u16string(mrz3);
  // An empty mrz3 would leave a trailing CR and count as an empty third line, switching "M" and
  // "I" zones to the three-line readers; only one CR is removed.
  if (state.zoneText.ends_with(u'\r')) state.zoneText.pop_back();
  // For a card the zone fields stay cleared, and no nationality lookup or age runs.
  if (state.zoneText.starts_with(u'C')) return ReadCard(state, mode);

  ReadZoneFields(state);
  // Normalised before the lookup so the code table's forms match.
  NormalizeCountry(state.nationality);
  NormalizeCountry(state.issuingState);
  LookUpNationality(state);
  SetAge(state);
  FillFields(state, mode);
}

}  // namespace korvane::formatter
