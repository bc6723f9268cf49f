// Documents the caller has read itself, field by field: a Bulgarian vehicle
// registration and a passport with its issuer. Both render the section the
// last zone call selected and send the text to the key sender.
#pragma once

#include <cstdint>
#include <string_view>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

struct VehicleData {
  std::u16string_view surname, firstName, secondName, personalNumber, region, address,
      registrationNumber, vehicleIdNumber, documentNumber;
};

struct PassportData {
  std::u16string_view surname, firstName, secondName, issuer, issueDate, issuerCode, documentNumber,
      sex, birthDate, region;
};

// SetBGCarData: the owner is Bulgarian, the document a vehicle one ("M"),
// so the section's vehicle part is rendered.
void SendVehicleData(FormatterState& state, const VehicleData& data);

// RuPassword: the names as given, without transliteration or case; the
// issue date is carried as the expiry date ("<VAL>").
void SendPassportData(FormatterState& state, const PassportData& data);

// "DD.MM.YYYY" to a day number; 0 when it does not read. A day beyond the
// month's end rolls into the next month.
std::int32_t ReadDottedDate(std::u16string_view text);

}  // namespace korvane::formatter
