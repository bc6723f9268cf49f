/*
 * Turns Latin names into Bulgarian Cyrillic capitals and sets their letter case. LatinToCyrillic
 * upper-cases the text and walks it greedily. At each position, the first table row whose Latin
 * sequence starts there wins. Y has no row of its own and is decided by the letter already
 * written. ApplyNameCase transliterates only for the Cyrillic script choice, then applies the case
 * mode.
 */
#include "recognition/name_script.hpp"

#include <array>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// One table row: a Latin sequence and the single capital it becomes; C and K both give К.
struct Letters {
  std::u16string_view latin;
  char16_t cyrillic;
};

// Longer sequences first, so the first match is the longest one.
constexpr std::array<Letters, 28> kLetters{{
    {u"SHT", u'Щ'}, {u"SH", u'Ш'}, {u"CH", u'Ч'}, {u"TS", u'Ц'}, {u"ZH", u'Ж'}, {u"YU", u'Ю'},
    {u"YA", u'Я'},  {u"A", u'А'},  {u"B", u'Б'},  {u"C", u'К'},  {u"D", u'Д'},  {u"E", u'Е'},
    {u"F", u'Ф'},   {u"G", u'Г'},  {u"H", u'Х'},  {u"I", u'И'},  {u"K", u'К'},  {u"L", u'Л'},
    {u"M", u'М'},   {u"N", u'Н'},  {u"O", u'О'},  {u"P", u'П'},  {u"R", u'Р'},  {u"S", u'С'},
    {u"T", u'Т'},   {u"U", u'У'},  {u"V", u'В'},  {u"Z", u'З'},
}};

// Y starts a syllable (Й) at the beginning, after a blank or after a vowel;
// elsewhere it softens the consonant before it (Ь).
bool YStartsSyllable(const std::u16string& output) {
  // Empty output means Y opens the name: "YORDAN" becomes "ЙОРДАН".
  if (output.empty()) return true;
  // The blank and the Cyrillic vowels; a copied Latin letter such as W counts as a consonant, so a
  // Y after it gives Ь.
  return std::u16string_view(u" АЪОУЕИЮЯ").find(output.back()) != std::u16string_view::npos;
}

}  // namespace

std::u16string LatinToCyrillic(std::u16string_view latin) {
  const std::u16string upper = platform::AsciiUpper(latin);
  const std::u16string_view text(upper);
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool matched = false;
    for (const Letters& letters : kLetters) {
      // Example: "SHTE" meets SHT before SH or S, giving "ЩЕ".
      if (text.substr(i).starts_with(letters.latin)) {
        out.push_back(letters.cyrillic);
        i += letters.latin.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (text[i] == u'Y') {
      out.push_back(YStartsSyllable(out) ? u'Й' : u'Ь');
    } else {
      // Digits, blanks and letters without a row (J, Q, W, X) are copied unchanged.
      out.push_back(text[i]);
    }
    ++i;
  }
  return out;
}

std::u16string ApplyNameCase(std::u16string_view value, std::int32_t script, std::int32_t ucase) {
  std::u16string out = script == kScriptCyrillic ? LatinToCyrillic(value) : std::u16string(value);
  switch (ucase) {
    case 0:
      return platform::AsciiUpper(out);
    case 1:
      out = platform::AsciiLower(out);
      // Example: "JOHN" becomes "John"; Cyrillic output is not lowered here, and its first letter
      // stays as it is.
      if (!out.empty()) out[0] = platform::AsciiToUpper(out[0]);
      return out;
    case 2:
      return platform::AsciiLower(out);
    default:
      return out;
  }
}

}  // namespace korvane
