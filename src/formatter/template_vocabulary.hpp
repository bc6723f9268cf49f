// The markup the formatter's templates understand: section marks, the
// placeholders it fills and the document field behind each. The template
// engine fills from these tables, and the template checker reads them, so
// the two never disagree about a name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

// "<#key#>" starts a section; the key "ALL" (or none) is the default one.
inline constexpr std::u16string_view kSectionOpen = u"<#";
inline constexpr std::u16string_view kSectionClose = u"#>";
inline constexpr std::u16string_view kDefaultSectionKey = u"ALL";

// Inside a section: the rest after the card mark is the card part, and the
// rest of the body after the car mark the vehicle part.
inline constexpr std::u16string_view kCardMark = u"<MSR>";
inline constexpr std::u16string_view kCarMark = u"<CAR>";

// "<IFBGR>for Bulgarians<NOBGR>for others<ENDBGR>".
inline constexpr std::u16string_view kBulgarianOpen = u"<IFBGR>";
inline constexpr std::u16string_view kBulgarianElse = u"<NOBGR>";
inline constexpr std::u16string_view kBulgarianClose = u"<ENDBGR>";

// Replaced by the keys that select a field's text and delete it.
inline constexpr std::u16string_view kClearToken = u"{CLEAR}";
inline constexpr std::u16string_view kClearKeys = u"{HOME}+{END}{DEL}";

// Names of the parameter forms "<" + name + options + ">".
struct DatePlaceholder {
  std::u16string_view name;
  std::int32_t FormatterState::*day;
};
struct TextPlaceholder {
  std::u16string_view name;  // a bare name for mappings, "<NAME>" for plain ones
  std::u16string FormatterState::*field;
};

// "<DOB dd.mm.yyyy>", "<VAL (-10,0,0) yyyy>": filled in the body and the
// vehicle part, in this order.
inline constexpr std::array<DatePlaceholder, 2> kDatePlaceholders{{
    {u"DOB", &FormatterState::birthDate},
    {u"VAL", &FormatterState::expiryDate},
}};

// "<GEND M=м,F=ж,ZZZ=other>": filled in the body and the vehicle part.
inline constexpr std::array<TextPlaceholder, 5> kMappingPlaceholders{{
    {u"GEND", &FormatterState::sex},
    {u"NAT", &FormatterState::nationality},
    {u"DNAT", &FormatterState::issuingState},
    {u"NA2", &FormatterState::nationalityAlpha2},
    {u"DOC", &FormatterState::documentCode},
}};
// Filled only in the vehicle part.
inline constexpr TextPlaceholder kVehicleMappingPlaceholder{u"VERC",
                                                            &FormatterState::registrationPrefix};

// Replaced as written, in the body and the vehicle part, in this order.
inline constexpr std::array<TextPlaceholder, 19> kPlainPlaceholders{{
    {u"<PIN>", &FormatterState::personalNumber},    {u"<FAM>", &FormatterState::surname},
    {u"<NAME1>", &FormatterState::firstName},       {u"<NAME2>", &FormatterState::secondName},
    {u"<BGFAM>", &FormatterState::cyrSurname},      {u"<BGNAME1>", &FormatterState::cyrFirstName},
    {u"<BGNAME2>", &FormatterState::cyrSecondName}, {u"<AGE>", &FormatterState::age},
    {u"<NDOC>", &FormatterState::documentNumber},   {u"<NAN>", &FormatterState::nationalityName},
    {u"<ADDRESS>", &FormatterState::address},       {u"<BGADDRESS>", &FormatterState::cyrAddress},
    {u"<REGION>", &FormatterState::region},         {u"<BGREGION>", &FormatterState::cyrRegion},
    {u"<BGREGION1>", &FormatterState::cyrRegion1},  {u"<BGREGION2>", &FormatterState::cyrRegion2},
    {u"<BGREGION3>", &FormatterState::cyrRegion3},  {u"<ISSUER>", &FormatterState::issuer},
    {u"<CODEISSUER>", &FormatterState::issuerCode},
}};
// Replaced as written, only in the vehicle part.
inline constexpr std::array<TextPlaceholder, 2> kVehiclePlainPlaceholders{{
    {u"<VERREG>", &FormatterState::registrationNumber},
    {u"<VERNUM>", &FormatterState::vehicleIdNumber},
}};

// The card part: its validity as a date placeholder, the card number whole
// or as "<CNBR L4>" / "<CNBR R4>" (its first or last characters).
inline constexpr DatePlaceholder kCardValidityPlaceholder{u"CVAL", &FormatterState::cardValidity};
inline constexpr std::u16string_view kCardNumberPlaceholder = u"<CNBR>";
inline constexpr std::u16string_view kCardNumberPartOpening = u"<CNBR ";

}  // namespace korvane::formatter
