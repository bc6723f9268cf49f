/*
 * Maps UTF-16 units to single bytes one character at a time, for text that is written one byte per
 * character.
 */
#include "output/single_byte.hpp"

namespace korvane {

std::uint8_t ToSingleByte(char16_t c) {
  if (c <= 1000) return static_cast<std::uint8_t>(c & 0xFF);
  // А..Ъ and а..ъ sit 848 below in Windows-1251.
  if ((c >= u'А' && c <= u'Ъ') || (c >= u'а' && c <= u'ъ'))
    return static_cast<std::uint8_t>(c - 848);
  // Ь, Ю and Я lie outside the two ranges above and get their codes here; Ы and Э fall to
  // kNoSingleByte.
  switch (c) {
    case u'Ь':
      return 0xDC;
    case u'Ю':
      return 0xDE;
    case u'Я':
      return 0xDF;
    case u'ь':
      return 0xFC;
    case u'ю':
      return 0xFE;
    case u'я':
      return 0xFF;
    default:
      return kNoSingleByte;
  }
}

// Gives one byte per UTF-16 unit, so the result's length always equals text.size().
std::string ToSingleByteText(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text)
    out.push_back(static_cast<char>(ToSingleByte(c)));
  return out;
}

}  // namespace korvane
