#include "recognition/mrz_checks.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "recognition/mrz_line.hpp"

namespace korvane {
namespace {

using Range = std::pair<size_t, size_t>;  // first and last position, inclusive

// The line `fromEnd` places before the end of the list (1 = the last line).
const std::u16string& LineFromEnd(const MessageLines& lines, size_t fromEnd) {
  return lines[lines.size() - fromEnd];
}

std::u16string Join(const std::u16string& line, std::initializer_list<Range> ranges) {
  std::u16string out;
  for (auto [first, last] : ranges)
    out.append(line, first, last - first + 1);
  return out;
}

void CorrectRanges(std::u16string& line, std::initializer_list<Range> ranges) {
  for (auto [first, last] : ranges)
    LettersToDigits(line, first, last);
}

// Counts a defect when the digit computed over `segment` is not the
// character at `position` of `line`.
void TestCheckDigit(std::u16string_view segment, const std::u16string& line, size_t position,
                    std::int32_t& defects) {
  const auto expected = static_cast<char16_t>(u'0' + MrzCheckDigit(segment));
  if (position >= line.size() || line[position] != expected) ++defects;
}

// Cuts a line that is too long and counts that once.
void CutToLength(std::u16string& line, size_t length, std::int32_t& defects) {
  if (line.size() > length) {
    line.resize(length);
    ++defects;
  }
}

void CountIfEmpty(const std::u16string& text, std::int32_t& defects) {
  if (text.empty()) ++defects;
}

std::u16string WithoutFillers(std::u16string text) {
  std::erase(text, u'<');
  return text;
}

// A part of a line with its fillers removed; empty when the line is too
// short to hold it.
std::u16string Part(const std::u16string& line, size_t minimumLength, Range range) {
  if (line.size() < minimumLength) return {};
  return WithoutFillers(Join(line, {range}));
}

}  // namespace

void CheckIdCardMrz(const MessageLines& lines, std::int32_t& defects) {
  std::u16string a, b, c;
  bool threeLines = false;
  if (lines.size() >= 3) {
    const std::u16string first = RemoveMrzSeparators(LineFromEnd(lines, 3));
    threeLines = !first.empty() && first[0] == u'I';
    if (threeLines) {
      a = first;
      b = RemoveMrzSeparators(LineFromEnd(lines, 2));
      c = RemoveMrzSeparators(LineFromEnd(lines, 1));
    } else {
      a = RemoveMrzSeparators(LineFromEnd(lines, 2));
      b = RemoveMrzSeparators(LineFromEnd(lines, 1));
    }
  } else if (lines.size() == 2) {
    a = RemoveMrzSeparators(lines[0]);
    b = RemoveMrzSeparators(lines[1]);
  }
  CountIfEmpty(a, defects);
  CountIfEmpty(b, defects);
  if (threeLines) CountIfEmpty(c, defects);
}

void CheckBulgarianIdMrz(const MessageLines& lines, std::int32_t& defects) {
  if (lines.size() < 3) {
    defects += 3;
    return;
  }
  std::u16string a = PrepareMrzLine(LineFromEnd(lines, 3));
  // The upper line's share of the composite check, taken before correction.
  std::u16string upperPart;
  if (a.size() < 30) {
    ++defects;
  } else {
    CutToLength(a, 30, defects);
    upperPart = a.substr(5);
    LettersToDigits(a, 5, 14);
    TestCheckDigit(Join(a, {{5, 13}}), a, 14, defects);
  }

  std::u16string b = PrepareMrzLine(LineFromEnd(lines, 2));
  if (b.size() < 30) {
    ++defects;
  } else {
    CutToLength(b, 30, defects);
    // Position 7 (sex) and 15 to 17 (nationality) hold letters.
    CorrectRanges(b, {{0, 6}, {8, 14}, {18, 29}});
    TestCheckDigit(Join(b, {{0, 5}}), b, 6, defects);
    TestCheckDigit(Join(b, {{8, 13}}), b, 14, defects);
    TestCheckDigit(upperPart + Join(b, {{0, 6}, {8, 14}, {18, 28}}), b, 29, defects);
  }

  const std::u16string c = PrepareMrzLine(LineFromEnd(lines, 1));
  CountIfEmpty(a, defects);
  CountIfEmpty(b, defects);
  CountIfEmpty(c, defects);
}

void CheckPassportMrz(const MessageLines& lines, std::int32_t& defects) {
  if (lines.size() < 2) {
    defects += 2;
    return;
  }
  std::u16string a = PrepareMrzLine(LineFromEnd(lines, 2));
  if (a.size() < 44) ++defects;
  CutToLength(a, 44, defects);

  std::u16string b = PrepareMrzLine(LineFromEnd(lines, 1));
  if (b.size() < 44) {
    ++defects;
  } else {
    CutToLength(b, 44, defects);
    // The expiry check digit (27) is deliberately not corrected.
    CorrectRanges(b, {{9, 9}, {13, 19}, {21, 26}, {42, 43}});
    TestCheckDigit(Join(b, {{0, 8}}), b, 9, defects);
    TestCheckDigit(Join(b, {{13, 18}}), b, 19, defects);
    TestCheckDigit(Join(b, {{21, 26}}), b, 27, defects);
    TestCheckDigit(Join(b, {{28, 41}}), b, 42, defects);
    TestCheckDigit(Join(b, {{0, 9}, {13, 19}, {21, 42}}), b, 43, defects);
  }
  CountIfEmpty(a, defects);
  CountIfEmpty(b, defects);
}

void CheckVehicleMrz(const MessageLines& lines, std::int32_t& defects) {
  // The zone must follow at least one line of other text.
  if (lines.size() <= 3) {
    defects += 8;
    return;
  }
  std::u16string a = PrepareMrzLine(LineFromEnd(lines, 3));
  if (a.size() >= 18) LettersToDigits(a, 5, 16);
  if (a.size() >= 26) {
    std::u16string plate = a.substr(17, 8);
    CorrectPlate(plate);
    a.replace(17, 8, plate);
  }
  if (a.size() != 30) ++defects;
  a.resize(std::min<size_t>(a.size(), 30));

  std::u16string b = PrepareMrzLine(LineFromEnd(lines, 2));
  std::replace(b.begin(), b.end(), u'O', u'0');
  std::replace(b.begin(), b.end(), u'o', u'0');
  // The personal number (last 13) is corrected and joined to the first 17:
  // a long line loses its middle, a line under 17 is taken twice in part.
  std::u16string tail = b.substr(b.size() - std::min<size_t>(b.size(), 13));
  LettersToDigits(tail);
  b = b.substr(0, 17) + tail;
  if (b.size() != 30) ++defects;
  b.resize(std::min<size_t>(b.size(), 30));

  std::u16string c = PrepareMrzLine(LineFromEnd(lines, 1));
  if (c.size() != 30) ++defects;
  c.resize(std::min<size_t>(c.size(), 30));

  if (a.size() >= 26) {
    // Position 5, the first character of the document number, is not covered.
    TestCheckDigit(Join(a, {{6, 14}}), a, 15, defects);
    TestCheckDigit(Join(a, {{17, 24}}), a, 25, defects);
  }

  // A part the line is too short to hold counts as empty.
  CountIfEmpty(Part(a, 6, {2, 4}), defects);     // issuing state
  CountIfEmpty(Part(a, 16, {5, 14}), defects);   // document number
  CountIfEmpty(Part(a, 26, {17, 24}), defects);  // registration number
  CountIfEmpty(Part(b, 18, {0, 16}), defects);   // vehicle identification number
  CountIfEmpty(Part(b, 30, {17, 29}), defects);  // holder's personal number (B is at most 30)

  CountIfEmpty(a, defects);
  CountIfEmpty(b, defects);
  CountIfEmpty(c, defects);
}

}  // namespace korvane
