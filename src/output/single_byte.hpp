// One byte per character for the options file and for image file names:
// the Bulgarian letters become their Windows-1251 codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// The byte for a character at or above U+03E9 that is no Bulgarian letter
// (Ы, Э, Ё, the euro sign, ...): a question mark, as a code page conversion
// would give, rather than an arbitrary byte that changes the letter.
inline constexpr std::uint8_t kNoSingleByte = '?';

// U+0000..U+03E8 keep their low 8 bits; А..Ъ, Ь, Ю, Я in both cases become
// 0xC0..0xFF.
std::uint8_t ToSingleByte(char16_t c);

std::string ToSingleByteText(std::u16string_view text);

}  // namespace korvane
