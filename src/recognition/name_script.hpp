// Letter case and script of the holder's names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

// The script choice that always asks for Cyrillic letters.
inline constexpr std::int32_t kScriptCyrillic = 2;

// Script choice kScriptCyrillic transliterates first; then `ucase` 0 gives
// upper case, 1 a capital first letter and the rest lower case, 2 lower case,
// anything else leaves the case. Only ASCII letters change case.
std::u16string ApplyNameCase(std::u16string_view value, std::int32_t script, std::int32_t ucase);

// Bulgarian Cyrillic capitals for Latin letters; the longest Latin sequence
// wins (SHT, SH, CH, TS, ZH, YU, YA), Y alone becomes Й or Ь by what precedes
// it, and anything without a Cyrillic letter is copied.
std::u16string LatinToCyrillic(std::u16string_view latin);

}  // namespace korvane
