/*
 * Divides template text into sections by their open and close marks, reads the option markers of a
 * key, matches keys against window titles and splits a body at its card and car marks.
 * SplitSections finds the next close mark and then requires an open mark before it. Each body runs
 * to the next open mark, so every pass after the first starts on one. MatchSectionKey round-trips
 * titles through the default ANSI code page before comparing, so keys are matched against what
 * that code page can hold.
 */
#include "formatter/section_markup.hpp"

#include "formatter/template_vocabulary.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

// Removes every occurrence of `marker`; true when there was one.
bool TakeMarker(std::u16string& key, std::u16string_view marker) {
  // A marker written twice still counts once.
  return platform::ReplaceAll(key, marker, u"") > 0;
}

}  // namespace

SectionSplit SplitSections(std::u16string_view text) {
  SectionSplit split;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t keyEnd = text.find(kSectionClose, pos);
    if (keyEnd == std::u16string_view::npos) {
      // With no close mark anywhere, the whole text becomes one keyless section, which
      // IsDefaultSectionKey treats as the default.
      split.sections.push_back({{}, {}, text.substr(pos)});
      break;
    }
    const size_t keyStart = text.find(kSectionOpen, pos);
    // A close mark with no open mark before it stops the split; sections found so far stay.
    if (keyStart == std::u16string_view::npos || keyStart > keyEnd) {
      split.malformedAt = keyEnd;
      break;
    }
    // "<#>" overlaps its own ends: its key runs to the end of the text.
    const size_t keyBegin = keyStart + kSectionOpen.size();
    // For "<#>", keyEnd is keyStart + 1, so the length wraps around as an unsigned value and
    // substr takes the rest of the text.
    const std::u16string_view key = text.substr(keyBegin, keyEnd - keyStart - kSectionOpen.size());
    const size_t bodyStart = keyEnd + kSectionClose.size();
    const size_t next = text.find(kSectionOpen, bodyStart);
    const size_t end = next == std::u16string_view::npos ? text.size() : next;
    split.sections.push_back({text.substr(keyStart, bodyStart - keyStart), key,
                              text.substr(bodyStart, end - bodyStart)});
    // On the first pass, text before the first open mark is skipped, since pos jumps past it.
    pos = end;
  }
  return split;
}

bool IsDefaultSectionKey(std::u16string_view key) {
  return key.empty() || key == kDefaultSectionKey;
}

SectionKey ReadSectionKey(std::u16string key) {
  SectionKey read;
  if (!key.empty()) {
    if (TakeMarker(key, u"(UCASE)")) read.nameCase = 0;
    if (TakeMarker(key, u"(FCASE)")) read.nameCase = 1;
    // When several case markers appear, the last one tested wins, so "(UCASE)(LCASE)" gives 2.
    if (TakeMarker(key, u"(LCASE)")) read.nameCase = 2;
    if (TakeMarker(key, u"(UNIC)")) read.ansi = false;
    if (TakeMarker(key, u"(ANSI)")) read.ansi = true;
  }
  read.windowText = platform::TrimBlanks(key);
  return read;
}

std::optional<size_t> KeyBeyondTitles(std::u16string_view key) {
  // Characters that are neither blanks nor in any marker always stay.
  static constexpr std::u16string_view kMayGo = u" ()UCASEFLNI";
  size_t staying = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    if (kMayGo.find(key[i]) != std::u16string_view::npos) continue;
    // Counts only characters that no marker or blank could remove; the (kTitleLength + 1)-th such
    // character ends the shown beginning, and its index plus one is returned.
    if (++staying > kTitleLength) return i + 1;
  }
  return std::nullopt;
}

std::optional<size_t> MatchSectionKey(const std::vector<std::u16string>& titles,
                                      const std::vector<std::u16string>& keys) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  for (const std::u16string& title : titles) {
    // Titles are read as ANSI text of at most kTitleLength characters.
    const std::u16string text =
        platform::TrimBlanks(codePage.Decode(codePage.Encode(title)).substr(0, kTitleLength));
    if (text.empty()) continue;
    for (size_t i = 0; i < keys.size(); ++i) {
      // Keys are tried in order against one title before the next title, so a match in the front
      // window beats any match in a child.
      if (text.find(keys[i]) != std::u16string::npos) return i;
    }
  }
  return std::nullopt;
}

SectionParts SplitSectionBody(std::u16string_view body) {
  SectionParts parts;
  const size_t card = body.find(kCardMark);
  if (card != std::u16string_view::npos) {
    parts.cardPart = body.substr(card + kCardMark.size());
    body = body.substr(0, card);
  }
  // The car mark is only looked for before the card mark, so a car mark after the card mark stays
  // inside the card part.
  const size_t vehicle = body.find(kCarMark);
  if (vehicle != std::u16string_view::npos) {
    parts.vehiclePart = body.substr(vehicle + kCarMark.size());
    body = body.substr(0, vehicle);
  }
  parts.body = body;
  return parts;
}

}  // namespace korvane::formatter
