#include "formatter/mrz_result.hpp"

#include "formatter/sections.hpp"
#include "formatter/transliteration.hpp"

namespace korvane::formatter {
namespace {

// The fields every zone read starts from; issuer, issuer code and the card
// fields survive from earlier calls.
void ClearDocumentFields(FormatterState& state) {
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

}  // namespace

void FormatMrzResult(FormatterState& state, std::u16string_view region, std::u16string_view address,
                     std::u16string_view mrz1, std::u16string_view mrz2, std::u16string_view mrz3,
                     DeliveryMode mode) {
  ClearDocumentFields(state);
  if (mode == DeliveryMode::kReturn)
    state.result.clear();
  SelectSection(state);
  state.cyrRegion = TransliterateText(region);
  state.region = region;
  state.cyrAddress = TransliterateText(address);
  state.address = address;
  state.zoneText =
      std::u16string(mrz1) + u'\r' + std::u16string(mrz2) + u'\r' + std::u16string(mrz3);
  if (state.zoneText.ends_with(u'\r'))
    state.zoneText.pop_back();
  FillFields(state, mode);
}

}  // namespace korvane::formatter
