// Operations on single machine-readable-zone lines: preparation, the
// correction of OCR confusions, and the ICAO 9303 check digit.
#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Without blanks, full stops, commas and hyphens.
std::u16string RemoveMrzSeparators(std::u16string_view line);

// Upper case (ASCII) without blanks, full stops, commas and hyphens.
std::u16string PrepareMrzLine(std::u16string_view line);

// Replaces a letter that OCR reads in place of a digit (O->0, Z->2, I->1,
// A->4, S->5, B->8 and their look-alikes) at `position`; other characters and
// positions past the end stay.
void LettersToDigits(std::u16string& text, size_t position);
// The same at every position.
void LettersToDigits(std::u16string& text);
// The same at positions first..last inclusive (clipped to the text).
void LettersToDigits(std::u16string& text, size_t first, size_t last);

// Corrects an 8-character registration number: letters at the letter
// positions, digits at the digit positions. Other lengths stay unchanged.
void CorrectPlate(std::u16string& plate);

// 0-9 count 0-9, A-Z 10-35, anything else 0; weights 7, 3, 1; modulo 10.
int MrzCheckDigit(std::u16string_view segment);

}  // namespace korvane
