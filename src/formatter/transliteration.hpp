// Latin names, regions and addresses back into Bulgarian Cyrillic.
#pragma once

#include <string>
#include <string_view>

namespace korvane::formatter {

// One upper-case Latin text (it may hold blanks) to upper-case Cyrillic:
// letter groups, single letters, Й before vowels, the soft sign, the
// corrections that restore Ъ, and the -ИЯ / -Я ending. The rules for the end
// of a word look at the end of the whole text.
std::u16string TransliterateWord(std::u16string_view word);

// Every run of Latin letters of any text, with its case restored
// (IVAN -> ИВАН, Ivan -> Иван, ivan -> иван); other characters are copied
// through the ANSI code page.
std::u16string TransliterateText(std::u16string_view text);

}  // namespace korvane::formatter
