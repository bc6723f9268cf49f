/*
 * Changes the case of single UTF-16 units by fixed offsets: ASCII and Latin-1 letters by 0x20, А–Я
 * and а–я by 0x20, and Ѐ–Џ and ѐ–џ by 0x50; every other unit stays. The string helpers apply this
 * to each unit and then upper-case the start of each word.
 */
#include <algorithm>

#include "platform/common/text.hpp"

namespace korvane::platform {

char16_t ToLowerLetter(char16_t c) {
  // Latin-1 capitals À to Þ, except × (0xD7); for example 0xC9 É becomes 0xE9 é.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ
  return c;
}

char16_t ToUpperLetter(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::u16string LowerLetters(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ToLowerLetter);
  return out;
}

std::u16string UpperLetters(std::u16string_view text) {
  std::u16string out(text);
  std::transform(out.begin(), out.end(), out.begin(), ToUpperLetter);
  return out;
}

std::u16string ProperCaseWord(std::u16string_view text) {
  std::u16string out = LowerLetters(text);
  if (!out.empty()) out[0] = ToUpperLetter(out[0]);
  return out;
}

std::u16string ProperCaseWords(std::u16string_view text) {
  std::u16string out = LowerLetters(text);
  bool wordStart = true;
  for (char16_t& c : out) {
    if (wordStart) c = ToUpperLetter(c);
    // A word starts after each blank, so "ab  cd" becomes "Ab  Cd".
    wordStart = c == u' ';
  }
  return out;
}

}  // namespace korvane::platform
