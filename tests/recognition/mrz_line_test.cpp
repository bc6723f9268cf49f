#include "recognition/mrz_line.hpp"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(MrzCheckDigit, Icao9303Vectors) {
  struct Case {
    std::u16string segment;
    int digit;
  };
  const Case cases[] = {
      {u"L898902C3", 6}, {u"740812", 2},    {u"120415", 9}, {u"ZE184226B<<<<<", 1},
      {u"520727", 3},    {u"AB2134<<<", 5}, {u"", 0},       {u"<<<<<<", 0},
      {u"D23145890", 7}, {u"a1", 3},  // lower case counts 0, like any other character
  };
  for (const Case& c : cases)
    EXPECT_EQ(MrzCheckDigit(c.segment), c.digit);
}

TEST(PrepareMrzLine, UpperCaseWithoutBlanksStopsCommasAndHyphens) {
  EXPECT_EQ(PrepareMrzLine(u"p<uto eriks-son,anna.maria <<"), u"P<UTOERIKSSONANNAMARIA<<");
  EXPECT_EQ(PrepareMrzLine(u"Ив ан"), u"Иван");
}

TEST(LettersToDigits, ReplacesOnlyTheLookAlikesOfDigits) {
  std::u16string text = u"OoQqZzIi|lAaSsBbCX<9";
  LettersToDigits(text);
  EXPECT_EQ(text,
            u"00002211114455"
            u"88CX<9");

  std::u16string one = u"OOO";
  LettersToDigits(one, 1);
  LettersToDigits(one, 3);  // past the end: nothing
  EXPECT_EQ(one, u"O0O");

  std::u16string range = u"OOOOO";
  LettersToDigits(range, 1, 9);  // clipped to the text
  EXPECT_EQ(range, u"O0000");
}

TEST(CorrectPlate, LettersAtLetterPositionsDigitsAtDigitPositions) {
  struct Case {
    std::u16string in, out;
  };
  const Case cases[] = {
      {u"C4I2S4A8", u"CA1284AB"},  // two letters, four digits, two letters
      {u"0B1O3Q48", u"OB1030AB"},
      {u"8O1B48<<", u"B0184B<<"},  // a filler at the end: letter, four digits, letters
      {u"0SIOl4B<", u"O8101AB<"},
      {u"CA1234A", u"CA1234A"},  // not 8 characters: unchanged
      {u"CA1234ABC", u"CA1234ABC"},
  };
  for (const Case& c : cases) {
    std::u16string plate = c.in;
    CorrectPlate(plate);
    EXPECT_EQ(plate, c.out) << std::string(c.in.begin(), c.in.end());
  }
}

}  // namespace
}  // namespace korvane
