/*
 * Tests the message recognition path piece by piece: classifying a document by its first line and
 * the kind seen before, cleaning out unprintable and brace characters, splitting on CR and LF, and
 * the whole RecognizeMessage. RecognizeMessage updates the caller's kind in place and returns a
 * defect count, a delivery flag and the document record. Each table case is checked in order, and
 * each failure is tagged with its input.
 */
#include "recognition/message_recognition.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

const std::u16string kPassport =
    u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\r"
    u"L898902C36UTO7408122F1204159ZE184226B<<<<<10";

TEST(ClassifyDocument, FirstRuleThatAppliesWins) {
  struct Case {
    std::u16string line1;
    std::int32_t previous, kind;
  };
  const Case cases[] = {
      {u"IDBGR1234", 0, kKindBulgarianId},
      {u"I<BGR", 0, kKindBulgarianId},
      {u"IDROU1234", 0, kKindIdCard},
      {u"IDBG", 0, kKindIdCard},  // too short for BGR
      {u"I", 0, kKindIdCard},
      {u"idBGR", 0, kKindNone},  // case-sensitive
      {u"PB<UTO", 0, kKindPassport},
      {u"MB<BGR", 0, kKindVehicle},
      {u"%B4111^DOE/JOHN^", 0, kKindMagneticCard},
      {u"V<UTO", 0, kKindNone},
      {u"V<UTO", kKindPassport, kKindPassport},
      {u"B", kKindVehicle, kKindVehicle},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyDocument(c.line1, c.previous), c.kind) << platform::Utf16ToUtf8(c.line1);
  }
}

TEST(CleanMessage, KeepsPrintableAsciiAndWhiteSpaceButNeverBraces) {
  // Control characters such as 0x01 and 0x7F and every non-ASCII letter go, tab, CR and LF stay,
  // and braces are dropped while the words between them remain.
  const std::u16string message = u"A\x01\x7F\tB\r\n{ALT}{F4}{/ALT}Ж\u00E9\u20AC~ ";
  EXPECT_EQ(CleanMessage(message), u"A\tB\r\nALTF4/ALT~ ");
}

TEST(SplitMessageLines, CrAndLfEndLinesAndEmptyLinesVanish) {
  // Runs of CR and LF separate lines without producing empty ones, so a message of only line ends
  // gives no line at all.
  EXPECT_EQ(SplitMessageLines(u"\r\r\nA\r\n\nB\tC\rD"), (MessageLines{u"A", u"B\tC", u"D"}));
  EXPECT_EQ(SplitMessageLines(u"ONE LINE"), (MessageLines{u"ONE LINE"}));
  EXPECT_EQ(SplitMessageLines(u"\r\n\r"), MessageLines{});
}

TEST(RecognizeMessage, DefectsDeliveryAndRecord) {
  struct Case {
    const char* what;
    std::u16string message;
    std::int32_t kindBefore, kind, defects;
    bool deliver;
    std::u16string line1, line3;
  };
  const Case cases[] = {
      {"good passport", kPassport, 0, kKindPassport, 0, true,
       u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", u""},
      {"defects are still delivered", u"P<UTO\rL898", 0, kKindPassport, 2, true, u"P<UTO", u""},
      {"a star anywhere is a failed read", u"*\r" + kPassport, 0, kKindNone, 1, false, u"*",
       u"L898902C36UTO7408122F1204159ZE184226B<<<<<10"},
      {"a star inside a zone line also cuts it", kPassport + u"*", 0, kKindPassport, 2, false,
       u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<", u""},
      {"only a star", u"*", kKindMagneticCard, kKindMagneticCard, 1, false, u"*", u""},
      {"no line: the kind stays", u"\r\r\n", kKindPassport, kKindPassport, 1, false, u"", u""},
      {"only control characters", u"\x01\x02\x7F", 0, 0, 1, false, u"", u""},
      {"visa first: kind 0, no check", u"V<UTOERIKSSON\rX", 0, kKindNone, 0, true, u"V<UTOERIKSSON",
       u""},
      {"three lines kept of four", u"HEAD\rIDBEL\rB\rC", 0, kKindNone, 0, true, u"HEAD", u"B"},
      {"a leading LF does not hide the kind", u"\nP<UTO", 0, kKindPassport, 2, true, u"P<UTO", u""},
  };
  // kind is passed by reference and starts at kindBefore, so each case checks how RecognizeMessage
  // changes or keeps it.
  for (const Case& c : cases) {
    std::int32_t kind = c.kindBefore;
    const RecognizedMessage result = RecognizeMessage(c.message, kind);
    EXPECT_EQ(kind, c.kind) << c.what;
    EXPECT_EQ(result.defects, c.defects) << c.what;
    EXPECT_EQ(result.deliver, c.deliver) << c.what;
    EXPECT_EQ(result.document.line1, c.line1) << c.what;
    EXPECT_EQ(result.document.line3, c.line3) << c.what;
  }
}

TEST(RecognizeMessage, MagneticCardFillsTheNames) {
  std::int32_t kind = kKindPassport;
  const RecognizedMessage result =
      RecognizeMessage(u"%B4111111111111111^DOE/JOHN ^2512101?\r", kind);
  EXPECT_EQ(kind, kKindMagneticCard);
  EXPECT_EQ(result.document.familyName, u"DOE");
  EXPECT_EQ(result.document.givenNames, u"JOHN");
  EXPECT_EQ(result.defects, 0);
}

// Document content must never reach the key player as a key token.
TEST(RecognizeMessage, BracesInDocumentContentCannotFormKeyTokens) {
  std::int32_t kind = 0;
  // The braces go but the words between them stay, so no {ALT} token survives into line1.
  const RecognizedMessage result = RecognizeMessage(u"P<UTO{ALT}{F4}{/ALT}\rL898", kind);
  EXPECT_EQ(result.document.line1, u"P<UTOALTF4/ALT");
}

}  // namespace
}  // namespace korvane
