// The holder's names on a magnetic-stripe card's track:
// "%B<card number>^FAMILY/GIVEN NAMES^<further data>".
#pragma once

#include <string_view>

#include "recognition/document_record.hpp"

namespace korvane {

// Fills `familyName` and `givenNames` of the record from the card name
// between the first two carets; both stay empty when there is none.
void ParseMagneticStripe(std::u16string_view track, DocumentRecord& record);

}  // namespace korvane
