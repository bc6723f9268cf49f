// Text services: text is UTF-16 in memory; these helpers convert it to and
// from UTF-8 and do the ASCII-only case conversions the program relies on.
#pragma once

#include <string>
#include <string_view>

namespace korvane::platform {

// One code point, as UTF-8 or as UTF-16 (a surrogate pair above U+FFFF).
void AppendUtf8(std::string& out, char32_t cp);
void AppendUtf16(std::u16string& out, char32_t cp);

// Invalid UTF-8 sequences become U+FFFD, so any byte string converts.
std::u16string Utf8ToUtf16(std::string_view utf8);
// Whether the bytes are UTF-8 throughout: no overlong form, surrogate,
// value above U+10FFFF or broken sequence.
bool IsValidUtf8(std::string_view utf8);

// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string Utf16ToUtf8(std::u16string_view utf16);

constexpr char16_t AsciiToUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - 32 : c;
}
constexpr char16_t AsciiToLower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? c + 32 : c;
}

// Only A-Z and a-z change; every other character, Cyrillic included, stays.
std::u16string AsciiUpper(std::u16string_view text);
std::u16string AsciiLower(std::u16string_view text);

// Removes blanks (U+0020 only) from both ends.
std::u16string TrimBlanks(std::u16string_view text);

// Replaces every non-overlapping occurrence of `from`, left to right; returns
// the number of replacements.
int ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);

}  // namespace korvane::platform

namespace korvane::platform {

// Case conversion of letters, as the desktop's own conversion does it for
// the scripts our documents use: Latin (ASCII and Latin-1) and Cyrillic.
char16_t ToLowerLetter(char16_t c);
char16_t ToUpperLetter(char16_t c);
std::u16string LowerLetters(std::u16string_view text);
std::u16string UpperLetters(std::u16string_view text);
// First letter upper case, the rest lower case.
std::u16string ProperCaseWord(std::u16string_view text);
// ProperCaseWord for every blank-separated word.
std::u16string ProperCaseWords(std::u16string_view text);

}  // namespace korvane::platform
