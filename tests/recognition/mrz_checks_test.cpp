/*
 * Tests the four MRZ checks, each of which takes the message lines and a counter for the defects
 * it finds. The helpers run a check on a fresh zeroed counter per case, so cases cannot leak
 * counts into one another. Specimen lines are altered one character at a time with With, to show
 * which OCR slips a check corrects, which it counts, and how a length fault stops further testing
 * of a line.
 */
#include "recognition/mrz_checks.hpp"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// One table row: a label printed on failure, the lines given to the check, and the count expected.
struct CheckCase {
  const char* what;
  MessageLines lines;
  int defects;
};

// Each case gets its own zeroed counter, so the returned value is the check's count for these
// lines alone.
int DefectsOf(void (*check)(const MessageLines&, std::int32_t&), const MessageLines& lines) {
  std::int32_t defects = 0;
  check(lines, defects);
  return defects;
}

void ExpectDefects(void (*check)(const MessageLines&, std::int32_t&),
                   const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases)
    EXPECT_EQ(DefectsOf(check, c.lines), c.defects) << c.what;
}

// The ICAO specimen passport.
const std::u16string kPassportA = u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
const std::u16string kPassportB = u"L898902C36UTO7408122F1204159ZE184226B<<<<<10";

// Takes the line by value, so the specimen constants stay unchanged; position must lie inside the
// line.
std::u16string With(std::u16string line, size_t position, char16_t c) {
  line[position] = c;
  return line;
}

// In line B the check digits sit at positions 9, 19, 27 and 42, with the composite at 43, so a
// wrong digit also breaks the composite and counts 2. A line one too long is cut to 44 and counted
// once.
TEST(CheckPassportMrz, CountsLengthsAndCheckDigits) {
  ExpectDefects(
      CheckPassportMrz,
      {
          {"specimen", {kPassportA, kPassportB}, 0},
          {"lines before the zone are ignored", {u"HEADER", kPassportA, kPassportB}, 0},
          {"lower case and blanks inside",
           {u"p<uto eriksson<<anna<maria<<<<<<<<<<<<<<<<<<<",
            u"l898902c36uto7408122f1204159ze184226b<<<<<10"},
           0},
          {"birth check digit read as Z is corrected", {kPassportA, With(kPassportB, 19, u'Z')}, 0},
          {"expiry check digit read as O is not corrected; the composite fails too",
           {kPassportA, With(kPassportB, 27, u'O')},
           2},
          {"wrong document-number check digit, and the composite",
           {kPassportA, With(kPassportB, 9, u'7')},
           2},
          {"wrong personal-number check digit", {kPassportA, With(kPassportB, 42, u'2')}, 2},
          {"fillers read as blanks shorten the line",
           {kPassportA, u"L898902C36UTO7408122F1204159ZE184226B     10"},
           1},
          {"line A one short", {kPassportA.substr(1), kPassportB}, 1},
          {"line B one long: cut and counted once", {kPassportA, kPassportB + u"<"}, 1},
          {"line B one short: not tested further", {kPassportA, kPassportB.substr(0, 43)}, 1},
          {"line A empty after preparation: short and empty", {u"- -", kPassportB}, 2},
          {"one line", {kPassportB}, 2},
      });
}

// A Bulgarian identity card with correct check digits.
const std::u16string kCardA = u"IDBGR6401234569<<<<<<<<<<<<<<<";
const std::u16string kCardB = u"9204122F3102282BGR9204125678<4";
const std::u16string kCardC = u"IVANOVA<<MARIA<<<<<<<<<<<<<<<<";

// The composite reads line A before letter correction, so an O in the document number fails only
// the composite and counts 1, while a Z in the birth date is corrected everywhere and counts 0.
// Line C is checked only for being empty after preparation, never for its length.
TEST(CheckBulgarianIdMrz, CountsLengthsAndCheckDigits) {
  ExpectDefects(
      CheckBulgarianIdMrz,
      {
          {"specimen", {kCardA, kCardB, kCardC}, 0},
          {"lines before the zone are ignored", {u"X", kCardA, kCardB, kCardC}, 0},
          // The composite takes line A before correction: the O counts there.
          {"O for 0 in the document number", {With(kCardA, 7, u'O'), kCardB, kCardC}, 1},
          {"Z for 2 in the birth date is corrected", {kCardA, With(kCardB, 1, u'Z'), kCardC}, 0},
          {"letters of the sex and nationality stay", {kCardA, With(kCardB, 7, u'B'), kCardC}, 0},
          {"wrong birth check digit, and the composite",
           {kCardA, With(kCardB, 6, u'8'), kCardC},
           2},
          {"line A of 29: short, and the composite lacks its upper part",
           {kCardA.substr(0, 29), kCardB, kCardC},
           2},
          {"line A one long: cut and counted once", {kCardA + u"<", kCardB, kCardC}, 1},
          {"line B short: not tested further", {kCardA, kCardB.substr(0, 29), kCardC}, 1},
          {"line C is not measured", {kCardA, kCardB, u"IVANOVA"}, 0},
          {"line C empty after preparation", {kCardA, kCardB, u"..."}, 1},
          {"two lines", {kCardA, kCardB}, 3},
      });
}

// The zone is three lines when the third line from the end begins with I, otherwise the last two.
// A zone line that preparation leaves empty counts 1, and fewer than two lines count 2.
TEST(CheckIdCardMrz, CountsOnlyMissingLines) {
  ExpectDefects(
      CheckIdCardMrz,
      {
          {"three lines", {u"IDBEL...", u"X", u"Y"}, 0},
          {"three-line zone after other text", {u"HEAD", u"I<UTO", u"B", u"C"}, 0},
          {"third line from the end not I: two-line zone", {u"HEAD", u"A", u"B"}, 0},
          {"three-line zone whose last line is only separators", {u"I<UTO", u"B", u" - "}, 1},
          {"two-line zone whose last line is only separators", {u"X", u"A", u"., "}, 1},
          {"two lines", {u"I<UTO", u"B"}, 0},
          {"one line", {u"I<UTO"}, 2},
          {"no line", {}, 2},
      });
}

// A vehicle registration certificate: a line of text, then the zone.
const std::u16string kVehicleA = u"MEBGR12345678900<CA1234AB5<<<<";
const std::u16string kVehicleB = u"WVWZZZ1JZXW0000018503151234<<<";
const std::u16string kVehicleC = u"IVANOV<<GEORGI<PETROV<<<<<<<<<";

// The zone is found after a leading text line: given only the three zone lines, the count is 8. An
// O in the document number and a 4 or 8 at the plate's letter positions are corrected, and a
// change at position 5 of A lies outside every check digit's span.
TEST(CheckVehicleMrz, CountsLengthsCheckDigitsAndParts) {
  ExpectDefects(
      CheckVehicleMrz,
      {
          {"specimen", {u"TEXT", kVehicleA, kVehicleB, kVehicleC}, 0},
          {"only the three zone lines", {kVehicleA, kVehicleB, kVehicleC}, 8},
          {"B of 35 characters loses its middle",
           {u"TEXT", kVehicleA, kVehicleB.substr(0, 17) + u"XXXXX" + kVehicleB.substr(17),
            kVehicleC},
           0},
          {"O for 0 in the document number",
           {u"TEXT", With(kVehicleA, 14, u'O'), kVehicleB, kVehicleC},
           0},
          {"plate read with 4 for A and 8 for B",
           {u"TEXT", u"MEBGR12345678900<C41234A85<<<<", kVehicleB, kVehicleC},
           0},
          {"position 5 is outside the check digit",
           {u"TEXT", With(kVehicleA, 5, u'9'), kVehicleB, kVehicleC},
           0},
          {"wrong plate check digit",
           {u"TEXT", With(kVehicleA, 25, u'6'), kVehicleB, kVehicleC},
           1},
          {"A of 29", {u"TEXT", kVehicleA.substr(0, 29), kVehicleB, kVehicleC}, 1},
          {"C of 31: cut and counted once", {u"TEXT", kVehicleA, kVehicleB, kVehicleC + u"<"}, 1},
          // 16 + 13 = 29 characters, so no holder's number either.
          {"B of 16", {u"TEXT", kVehicleA, kVehicleB.substr(0, 16), kVehicleC}, 2},
          {"empty plate", {u"TEXT", u"MEBGR12345678900<<<<<<<<<0<<<<", kVehicleB, kVehicleC}, 1},
          // Short A: length, issuing state... every part of A is missing, and A
          // is too short for its check digits.
          {"A of 5", {u"TEXT", u"MEBGR", kVehicleB, kVehicleC}, 4},
      });
}

}  // namespace
}  // namespace korvane
