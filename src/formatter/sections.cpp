/*
 * Builds the section list in FormatterState from template text and picks the active section index
 * from window titles. Slot 0 always holds the default section, and keyed sections follow in
 * template order, so a match on keys[i] selects section i + 1. Sections take nameScript, nameCase
 * and ansi from the state unless their key overrides them, so those must be set before
 * ParseSections.
 */
#include "formatter/sections.hpp"

#include "formatter/formatter_desktop.hpp"
#include "formatter/section_markup.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

Section MakeSection(std::u16string_view key, std::u16string_view body,
                    const FormatterState& state) {
  Section section;
  section.nameScript = state.nameScript;
  if (const std::optional<size_t> beyond = KeyBeyondTitles(key)) {
    // Never selected, so its options never apply: the key of a "<#>" runs
    // to the end of the text, and reading all of it for every such mark
    // would cost the square of the template's length.
    section.nameCase = state.nameCase;
    section.ansi = state.ansi;
    // The key is cut to the beginning KeyBeyondTitles returned, without reading its markers.
    section.key = key.substr(0, *beyond);
  } else {
    const SectionKey read = ReadSectionKey(std::u16string(key));
    section.nameCase = read.nameCase.value_or(state.nameCase);
    section.ansi = read.ansi.value_or(state.ansi);
    section.key = read.windowText;
  }
  const SectionParts parts = SplitSectionBody(body);
  section.body = parts.body;
  section.vehiclePart = parts.vehiclePart.value_or(u"");
  section.cardPart = parts.cardPart.value_or(u"");
  return section;
}

}  // namespace

void ParseSections(std::u16string_view templateText, FormatterState& state) {
  std::u16string t = platform::TrimBlanks(templateText);
  // Line breaks go after the trim, so a mark broken across lines reads as one.
  platform::ReplaceAll(t, u"\r\n", u"");
  // Starts from an empty default section even when the template has no default.
  state.sections.assign(1, Section{});

  const SectionSplit split = SplitSections(t);
  for (const SectionSpan& span : split.sections) {
    if (IsDefaultSectionKey(span.key)) {
      // A later default section replaces an earlier one.
      state.sections[0] = MakeSection({}, span.body, state);
    } else {
      state.sections.push_back(MakeSection(span.key, span.body, state));
    }
  }
  // The sections made before the malformed point stay in the list.
  if (split.malformedAt) ShowFormatterMessage(u"Error reading data");
}

void SelectSection(const std::vector<std::u16string>& titles, FormatterState& state) {
  state.sectionIndex = 0;
  // Only the default exists, so no titles are read.
  if (state.sections.size() < 2) return;
  std::vector<std::u16string> keys;
  for (size_t i = 1; i < state.sections.size(); ++i)
    keys.push_back(state.sections[i].key);
  if (const auto match = MatchSectionKey(titles, keys)) state.sectionIndex = *match + 1;
}

void SelectSection(FormatterState& state) {
  SelectSection(platform::ForegroundWindowTitles(), state);
}

}  // namespace korvane::formatter
