/*
 * Turns one raw reader message into a document record and a defect count. RecognizeMessage cleans
 * the text, marks a "*" or an empty result as a failed read, splits the text into lines and copies
 * the first three into the record. It then classifies the message from the first line and hands
 * all the lines to the check for that kind. The check adds defects or, for magnetic cards, fills
 * in the names.
 */
#include "recognition/message_recognition.hpp"

#include "recognition/magnetic_stripe.hpp"

namespace korvane {
namespace {

bool Keeps(char16_t c) {
  // Tab, LF, VT, FF and CR are 0x09 to 0x0D; anything else outside 0x20 to 0x7E is dropped,
  // including every character beyond ASCII.
  const bool printable = c >= 0x20 && c <= 0x7E;
  const bool whiteSpace = c >= 0x09 && c <= 0x0D;
  return (printable || whiteSpace) && c != u'{' && c != u'}';
}

void CheckDocument(std::int32_t kind, const MessageLines& lines, RecognizedMessage& result) {
  switch (kind) {
    case kKindIdCard:
      CheckIdCardMrz(lines, result.defects);
      break;
    case kKindPassport:
      CheckPassportMrz(lines, result.defects);
      break;
    case kKindVehicle:
      CheckVehicleMrz(lines, result.defects);
      break;
    case kKindBulgarianId:
      CheckBulgarianIdMrz(lines, result.defects);
      break;
    case kKindMagneticCard:
      // Only the first line is parsed as the track, while the other kinds' checks see every line.
      ParseMagneticStripe(result.document.line1, result.document);
      break;
    // kKindNone and unknown codes get no check and add no defect.
    default:
      break;
  }
}

}  // namespace

std::u16string CleanMessage(std::u16string_view message) {
  std::u16string cleaned;
  cleaned.reserve(message.size());
  for (char16_t c : message) {
    if (Keeps(c)) cleaned.push_back(c);
  }
  return cleaned;
}

MessageLines SplitMessageLines(std::u16string_view cleaned) {
  MessageLines lines;
  size_t start = 0;
  // The test uses <= so the text after the last break is kept. For example, "A\r\nB" gives A, an
  // empty piece between CR and LF that is skipped, and then B.
  while (start <= cleaned.size()) {
    size_t end = cleaned.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = cleaned.size();
    if (end > start) lines.emplace_back(cleaned.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::int32_t ClassifyDocument(std::u16string_view line1, std::int32_t previous) {
  if (line1.starts_with(u'I')) {
    // For a line starting with I, BGR at positions 2 to 4, as in "IDBGR", marks a Bulgarian card;
    // a first line shorter than 5 is a plain identity card.
    return line1.size() >= 5 && line1.substr(2, 3) == u"BGR" ? kKindBulgarianId : kKindIdCard;
  }
  if (line1.starts_with(u'M')) return kKindVehicle;
  if (line1.starts_with(u'P')) return kKindPassport;
  // This rule tests the second character, so it comes after the letter rules: a first line
  // starting "PB" is a passport.
  if (line1.size() >= 2 && line1[1] == u'B') return kKindMagneticCard;
  return previous;
}

RecognizedMessage RecognizeMessage(std::u16string_view message, std::int32_t& docKind) {
  RecognizedMessage result;
  const std::u16string cleaned = CleanMessage(message);
  // A "*" anywhere marks a failed read, but recognition still goes on.
  if (cleaned.find(u'*') != std::u16string::npos) {
    ++result.defects;
    result.deliver = false;
  }

  const MessageLines lines = SplitMessageLines(cleaned);
  if (lines.empty()) {
    ++result.defects;
    result.deliver = false;
    return result;
  }
  result.document.line1 = lines[0];
  if (lines.size() >= 2) result.document.line2 = lines[1];
  if (lines.size() >= 3) result.document.line3 = lines[2];

  // The kind is updated before the check, so the check uses the kind this message named, or the
  // previous one.
  docKind = ClassifyDocument(result.document.line1, docKind);
  CheckDocument(docKind, lines, result);
  return result;
}

}  // namespace korvane
