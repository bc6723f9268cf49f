/*
 * Fills FormatterState from documents the caller supplies field by field, then renders with
 * FillFields in send mode. Vehicle data does several things before filling: it sets fixed country
 * and document codes, uppercases and transliterates the names and derives the birth date and
 * registration prefix. Then it applies name case, nationality and age. Passport data copies its
 * fields as given into both the plain and the cyr name slots. ReadDottedDate turns "DD.MM.YYYY"
 * text into day numbers.
 */
#include "formatter/supplied_data.hpp"

#include <charconv>
#include <optional>
#include <string>

#include "formatter/mrz_fields.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/template_engine.hpp"
#include "formatter/transliteration.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

// A whole number, blanks around it and a sign allowed; nullopt for
// anything else.
std::optional<int> WholeNumber(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : platform::TrimBlanks(text)) {
    // Any non-ASCII character rejects the whole text, unlike LeadingNumber.
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  if (!ascii.empty() && ascii[0] == '+') ascii.erase(0, 1);
  int value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The number must fill the whole text, so "1a" gives nullopt.
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::int32_t ReadDottedDate(std::u16string_view text) {
  // Only the length is checked, not the separators, so "01/02/2020" reads too.
  if (text.size() != 10) return 0;
  const std::optional<int> day = WholeNumber(text.substr(0, 2));
  const std::optional<int> month = WholeNumber(text.substr(3, 2));
  const std::optional<int> year = WholeNumber(text.substr(6, 4));
  if (!day || !month || !year) return 0;
  // Day 31 is allowed in every month: "31.02.2021" rolls to 3 March 2021. Years from 1 to 99 pass
  // this check but DayNumberRolling rejects them, which gives 0.
  if (*day < 1 || *day > 31 || *month < 1 || *month > 12 || *year <= 0) return 0;
  return DayNumberRolling(*year, *month, *day).value_or(0);
}

void SendVehicleData(FormatterState& state, const VehicleData& data) {
  state.nationality = u"BGR";
  state.issuingState = u"BGR";
  state.documentCode = u"M";
  state.documentNumber = data.documentNumber;
  state.surname = platform::UpperLetters(data.surname);
  state.firstName = platform::UpperLetters(data.firstName);
  state.secondName = platform::UpperLetters(data.secondName);
  state.personalNumber = data.personalNumber;
  state.cyrRegion = TransliterateText(data.region);
  state.region = data.region;
  state.cyrAddress = TransliterateText(data.address);
  state.address = data.address;
  state.registrationNumber = data.registrationNumber;
  state.vehicleIdNumber = data.vehicleIdNumber;
  // DateFromPersonalNumber reads only ten-digit numbers.
  state.birthDate = DateFromPersonalNumber(state.personalNumber);
  state.registrationPrefix = RegistrationPrefix(state.registrationNumber);
  // Transliterated from the names already uppercased.
  state.cyrSurname = TransliterateWord(state.surname);
  state.cyrFirstName = TransliterateWord(state.firstName);
  state.cyrSecondName = TransliterateWord(state.secondName);
  // The owner is always Bulgarian here.
  if (state.nameScript == 1 || state.nameScript == 2) {
    state.surname = state.cyrSurname;
    state.firstName = state.cyrFirstName;
    state.secondName = state.cyrSecondName;
  }
  ApplyNameCase(state);
  LookUpNationality(state);
  // SetAge runs after birthDate is set.
  SetAge(state);
  FillFields(state, DeliveryMode::kSend);
}

void SendPassportData(FormatterState& state, const PassportData& data) {
  state.surname = data.surname;
  state.firstName = data.firstName;
  state.secondName = data.secondName;
  state.issuer = data.issuer;
  state.expiryDate = ReadDottedDate(data.issueDate);
  state.issuerCode = data.issuerCode;
  state.documentNumber = data.documentNumber;
  state.sex = data.sex;
  state.birthDate = ReadDottedDate(data.birthDate);
  state.region = data.region;
  // Both slots hold the same text, so every name script gives the names as given.
  state.cyrSurname = state.surname;
  state.cyrFirstName = state.firstName;
  state.cyrSecondName = state.secondName;
  state.cyrRegion = state.region;
  // No name case, nationality lookup or age here; state fields not set above keep their values
  // from earlier calls.
  FillFields(state, DeliveryMode::kSend);
}

}  // namespace korvane::formatter
