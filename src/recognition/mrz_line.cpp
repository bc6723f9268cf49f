/*
 * Prepares single machine-readable-zone lines and repairs common OCR misreads. A line is first
 * upper-cased and stripped of separators. Callers then swap letter look-alikes for digits at one
 * position, over a range or everywhere. CorrectPlate applies its own pair of tables to the fixed
 * letter and digit slots of an eight-character registration number. MrzCheckDigit computes the
 * weighted digit of a segment, and no function keeps state between calls.
 */
#include "recognition/mrz_line.hpp"

#include <algorithm>
#include <span>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// Every other character, digits included, comes back unchanged, so a second pass over corrected
// text changes nothing more.
char16_t DigitForLetter(char16_t c) {
  switch (c) {
    case u'O':
    case u'o':
    case u'Q':
    case u'q':
      return u'0';
    case u'Z':
    case u'z':
      return u'2';
    case u'I':
    case u'i':
    case u'|':
    case u'l':
      return u'1';
    case u'A':
    case u'a':
      return u'4';
    case u'S':
    case u's':
      return u'5';
    case u'B':
    case u'b':
      return u'8';
    default:
      return c;
  }
}

// Registration numbers use their own digit table: S and B both read as 8.
char16_t PlateDigit(char16_t c) {
  switch (c) {
    case u'O':
    case u'o':
    case u'Q':
    case u'q':
      return u'0';
    case u'I':
    case u'i':
    case u'l':
    case u'|':
      return u'1';
    case u'A':
    case u'a':
      return u'4';
    case u'S':
    case u's':
    case u'B':
    case u'b':
      return u'8';
    default:
      return c;
  }
}

// Only 0, 4 and 8 become letters, the reverse of the O, A and B entries in the digit table.
char16_t PlateLetter(char16_t c) {
  switch (c) {
    case u'0':
      return u'O';
    case u'4':
      return u'A';
    case u'8':
      return u'B';
    default:
      return c;
  }
}

}  // namespace

std::u16string RemoveMrzSeparators(std::u16string_view line) {
  std::u16string out(line);
  // Example: "AB 12.3-4" becomes "AB1234".
  std::erase_if(out, [](char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u'-'; });
  return out;
}

std::u16string PrepareMrzLine(std::u16string_view line) {
  return RemoveMrzSeparators(platform::AsciiUpper(line));
}

void LettersToDigits(std::u16string& text, size_t position) {
  if (position < text.size()) text[position] = DigitForLetter(text[position]);
}

void LettersToDigits(std::u16string& text) {
  std::transform(text.begin(), text.end(), text.begin(), DigitForLetter);
}

void LettersToDigits(std::u16string& text, size_t first, size_t last) {
  // The bound on the size lets `last` lie past the end, and nothing changes when `first` is
  // greater than `last`.
  for (size_t i = first; i <= last && i < text.size(); ++i)
    LettersToDigits(text, i);
}

void CorrectPlate(std::u16string& plate) {
  if (plate.size() != 8) return;
  // A filler at the end marks the 7-character form: letter, four digits,
  // two letters; otherwise two letters, four digits, two letters.
  static constexpr size_t kSevenLetters[] = {0, 5, 6};
  static constexpr size_t kEightLetters[] = {0, 1, 6, 7};
  // Example: "A1234BC<" has the filler, so slots 0, 5 and 6 get letters and 1 to 4 digits, while
  // the filler at 7 is left alone; "AB1234CD" uses slots 0, 1, 6 and 7 for letters and 2 to 5 for
  // digits.
  const bool sevenCharacters = plate[7] == u'<';
  const std::span<const size_t> letterPositions =
      sevenCharacters ? std::span<const size_t>(kSevenLetters) : kEightLetters;
  const size_t firstDigit = sevenCharacters ? 1 : 2;
  for (size_t i : letterPositions)
    plate[i] = PlateLetter(plate[i]);
  for (size_t i = firstDigit; i < firstDigit + 4; ++i)
    plate[i] = PlateDigit(plate[i]);
}

// Example: "123" sums 1*7 + 2*3 + 3*1 = 16, giving 6; "A" gives 10*7 = 70, so 0. Lower-case
// letters count 0, the same as '<'.
int MrzCheckDigit(std::u16string_view segment) {
  static constexpr int kWeights[] = {7, 3, 1};
  int sum = 0;
  for (size_t i = 0; i < segment.size(); ++i) {
    const char16_t c = segment[i];
    int value = 0;
    if (c >= u'0' && c <= u'9') {
      value = c - u'0';
    } else if (c >= u'A' && c <= u'Z') {
      value = c - u'A' + 10;
    }
    // `i % 3` repeats the weights 7, 3, 1 along the segment.
    sum += value * kWeights[i % 3];
  }
  return sum % 10;
}

}  // namespace korvane
