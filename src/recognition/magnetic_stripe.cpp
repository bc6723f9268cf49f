/*
 * Takes the holder's names from a magnetic-stripe track into a record, and clears both names
 * first.
 */
#include "recognition/magnetic_stripe.hpp"

#include "platform/common/text.hpp"

namespace korvane {

void ParseMagneticStripe(std::u16string_view track, DocumentRecord& record) {
  record.familyName.clear();
  record.givenNames.clear();
  const size_t first = track.find(u'^');
  // A caret at the very start, a missing second caret or an empty field between the carets all
  // leave both names empty.
  if (first == std::u16string_view::npos || first == 0) return;
  const size_t second = track.find(u'^', first + 1);
  if (second == std::u16string_view::npos || second == first + 1) return;

  const std::u16string_view cardName = track.substr(first + 1, second - first - 1);
  // A name field that begins with a slash has an empty family part and is rejected.
  if (cardName.front() == u'/') return;
  const size_t slash = cardName.find(u'/');
  if (slash == std::u16string_view::npos) {
    record.givenNames = platform::TrimBlanks(cardName);  // no family name
    return;
  }
  record.familyName = platform::TrimBlanks(cardName.substr(0, slash));
  // For "SMITH/ANNA", the family name is SMITH and the given names are ANNA.
  record.givenNames = platform::TrimBlanks(cardName.substr(slash + 1));
}

}  // namespace korvane
