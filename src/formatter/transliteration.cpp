/*
 * Turns Latin text back into Cyrillic. TransliterateText passes each character through the ANSI
 * code page and collects runs of ASCII letters. Each run is upper-cased, converted by
 * TransliterateWord, then given back the case of its original. TransliterateWord applies fixed
 * steps in order: word endings, multi-letter groups, single letters, Й merges, the soft sign, the
 * Ъ corrections, and the -ИА ending. Each step depends on what the earlier steps left.
 */
#include "formatter/transliteration.hpp"

#include <array>

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

struct Replacement {
  std::u16string_view from;
  std::u16string_view to;
};

// Groups are replaced in array order, so SHT and TCH must come before SH and CH; with SH first,
// "SHT" would become "ШT" and then "ШТ" rather than "Щ".
constexpr std::array<Replacement, 13> kLetterGroups{{
    {u"SHT", u"Щ"},
    {u"TCH", u"Ч"},
    {u"SH", u"Ш"},
    {u"CH", u"Ч"},
    {u"ZH", u"Ж"},
    {u"TS", u"Ц"},
    {u"TZ", u"Ц"},
    {u"OU", u"У"},
    {u"SS", u"С"},
    {u"PP", u"П"},
    {u"PH", u"Ф"},
    {u"KH", u"Х"},
    {u"GUEORGUI", u"ГЕОРГИ"},
}};

// A to Z; Q has no Cyrillic letter and stays.
constexpr std::u16string_view kLetterMap = u"АБЦДЕФГХИЖКЛМНОПQРСТУВВХЙЗ";

// Names in which the Latin A stands for Ъ.
constexpr std::array<Replacement, 34> kHardSignCorrections{{
    {u"АЛЕКСАНДАР", u"АЛЕКСАНДЪР"},
    {u"БАРНЕВ", u"БЪРНЕВ"},
    {u"БАЧВАРОВ", u"БЪЧВАРОВ"},
    {u"ВАЛО", u"ВЪЛО"},
    {u"ВАЛЕВ", u"ВЪЛЕВ"},
    {u"ВАЛК", u"ВЪЛК"},
    {u"ВАРБАН", u"ВЪРБАН"},
    {u"ВАТКО", u"ВЪТКО"},
    {u"КАНЕВ", u"КЪНЕВ"},
    {u"КАНЧО", u"КЪНЧО"},
    {u"КАНЧЕВ", u"КЪНЧЕВ"},
    {u"КРАСТ", u"КРЪСТ"},
    {u"ЛАЧЕЗАР", u"ЛЪЧЕЗАР"},
    {u"ГАЛАБ", u"ГЪЛЪБ"},
    {u"ГАДЕВ", u"ГЪДЕВ"},
    {u"ДИМИТАР", u"ДИМИТЪР"},
    {u"ПЕТАР", u"ПЕТЪР"},
    {u"САДАК", u"САДЪК"},
    {u"САБЕВ", u"СЪБЕВ"},
    {u"САБЧЕВ", u"СЪБЧЕВ"},
    {u"САЛЗ", u"СЪЛЗ"},
    {u"САЛОВ", u"СЪЛОВ"},
    {u"САРАИВАНОВ", u"САРЪИВАНОВ"},
    {u"СЛАНЧЕВ", u"СЛЪНЧЕВ"},
    {u"САБОТИН", u"СЪБОТИН"},
    {u"ЧАКАР", u"ЧАКЪР"},
    {u"МАГАРДИЧ", u"МАГЪРДИЧ"},
    {u"ПАРВАН", u"ПЪРВАН"},
    {u"ПАРВОЛЕТ", u"ПЪРВОЛЕТ"},
    {u"ХАРБ", u"ХЪРБ"},
    {u"ЯРАМОВ", u"ЯРЪМОВ"},
    {u"ТАРНОВ", u"ТЪРНОВ"},
    {u"КАРДЖАЛИ", u"КЪРДЖАЛИ"},
    {u"ТАРГОВИЩЕ", u"ТЪРГОВИЩЕ"},
}};

// Stems whose -ИА ending becomes -Я rather than -ИЯ.
constexpr std::u16string_view kShortEndingStems =
    u"/АНДРЕ/АС/ГАЛ/ЖЕН/КАТ/МА/МАРЬ/НАД/НАДЬ/ОЛ/ПЕТ/ПОЛ/РА/СЛАВЕ/СО/СОН/ТАН/ВАЛ/ВАН/";

// Й after these stays Й; after anything else it softens to Ь.
constexpr std::u16string_view kKeepsShortI = u" АОУЕИЯЮ";

void ReplaceEnding(std::u16string& w, std::u16string_view ending, std::u16string_view with) {
  if (w.ends_with(ending)) w.replace(w.size() - ending.size(), ending.size(), with);
}

}  // namespace

std::u16string TransliterateWord(std::u16string_view word) {
  std::u16string w(word);
  if (w.empty()) return w;
  // Only a final Y becomes И; any other Y maps to Й through kLetterMap.
  ReplaceEnding(w, u"Y", u"И");
  // The length guard leaves a bare "OFF" alone, while "IVANOFF" becomes "IVANOV".
  if (w.size() >= 4) {
    ReplaceEnding(w, u"OFF", u"OV");
    ReplaceEnding(w, u"EFF", u"ЕV");  // the V is converted with the single letters
  }
  for (const Replacement& group : kLetterGroups)
    platform::ReplaceAll(w, group.from, group.to);
  for (char16_t& c : w) {
    // Index by offset from A: Y maps to Й, and both V and W map to В.
    if (c >= u'A' && c <= u'Z') c = kLetterMap[c - u'A'];
  }
  // These merge a Й that came from Y with the following vowel: "YULIA" becomes ЙУЛИА, then ЮЛИА,
  // and the ending step makes it ЮЛИЯ.
  platform::ReplaceAll(w, u"ЙУ", u"Ю");
  platform::ReplaceAll(w, u"ЙА", u"Я");
  // The loop starts at 1, so a leading Й is never softened.
  for (size_t i = 1; i < w.size(); ++i) {
    if (w[i] == u'Й' && kKeepsShortI.find(w[i - 1]) == std::u16string_view::npos) w[i] = u'Ь';
  }
  // Corrections match anywhere in the word, so "DIMITAR" becomes ДИМИТАР and then ДИМИТЪР, and
  // "DIMITROV" is untouched.
  for (const Replacement& correction : kHardSignCorrections) {
    platform::ReplaceAll(w, correction.from, correction.to);
  }
  // The stem is wrapped in slashes so that only whole stems match: "NADIA" gives stem НАД, which
  // is listed, so НАДЯ; "MARIA" gives МАР, which is not listed, so МАРИЯ.
  if (w.size() >= 3 && w.ends_with(u"ИА")) {
    const std::u16string stem = w.substr(0, w.size() - 2);
    const bool shortEnding =
        kShortEndingStems.find(u"/" + stem + u"/") != std::u16string_view::npos;
    w = stem + (shortEnding ? u"Я" : u"ИЯ");
  }
  platform::ReplaceAll(w, u"ЙЯ", u"Я");
  return w;
}

std::u16string TransliterateText(std::u16string_view text) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  std::u16string out;
  std::u16string word;
  // Case is judged by the first letter only: "Ivan" is proper-cased, while "iVAN" comes out all
  // lower case.
  const auto flushWord = [&out, &word] {
    if (word.empty()) return;
    const std::u16string upper = platform::AsciiUpper(word);
    std::u16string converted = TransliterateWord(upper);
    if (upper != word) {
      converted = word[0] == platform::AsciiToUpper(word[0]) ? platform::ProperCaseWord(converted)
                                                             : platform::LowerLetters(converted);
    }
    out += converted;
    word.clear();
  };
  for (char16_t c : text) {
    // Through the code page: what it cannot hold becomes a question mark.
    const char16_t unit = codePage.ToUnit(static_cast<std::uint8_t>(codePage.Encode({&c, 1})[0]));
    // Digits, blanks and Cyrillic letters end a run and are copied as they are, so "IVAN2"
    // converts "IVAN" and keeps "2".
    const bool latinLetter = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
    if (latinLetter) {
      word.push_back(unit);
    } else {
      flushWord();
      out.push_back(unit);
    }
  }
  // Needed for text that ends in a letter; otherwise the last run would be lost.
  flushWord();
  return out;
}

}  // namespace korvane::formatter
