#include "recognition/placeholders.hpp"

#include <array>

namespace korvane {
namespace {

constexpr std::array<PlaceholderEntry, 22> kVocabulary{{
    {u"NAME1", u"First Name", u"<NAME1>"},
    {u"NAME2", u"Second name", u"<NAME2>"},
    {u"FAM", u"Family name", u"<FAM>"},
    {u"BGNAME1", u"First Name in Cyrillic", u"<BGNAME1>"},
    {u"BGNAME2", u"Second Name in Cyrillic", u"<BGNAME2>"},
    {u"BGFAM", u"Family Name in Cyrillic", u"<BGFAM>"},
    {u"PIN", u"Personal ID Number", u"<PIN>"},
    {u"DOB", u"Date of birth", u"<DOB>"},
    {u"AGE", u"Person's age", u"<AGE>"},
    {u"GEND", u"Person's gender", u"<GEND>"},
    {u"DOC", u"Document type", u"<DOC>"},
    {u"NDOC", u"Document Number", u"<NDOC>"},
    {u"VAL", u"Date of expiry", u"<VAL>"},
    // The date of issue has no field of its own: the formatter derives it
    // from the date of expiry with an offset and a pattern.
    {u"D_ISSUE", u"Date of Issue", u"<VAL (-10,0,0) ddMMyyyy>"},
    {u"NAT", u"Nationality", u"<NAT>"},
    {u"DNAT", u"Country of issue", u"<DNAT>"},
    {u"CAR", u"After main information", u"<CAR>"},
    {u"VERREG", u"Registration number", u"<VERREG>"},
    {u"VERNUM", u"Car Number", u"<VERNUM>"},
    {u"MSR", u"After car information", u"<MSR>"},
    {u"CNBR", u"Card Number", u"<CNBR>"},
    {u"CVAL", u"Card Validation", u"<CVAL>"},
}};

}  // namespace

std::span<const PlaceholderEntry> PlaceholderVocabulary() {
  return kVocabulary;
}

}  // namespace korvane
