// Window sections of the formatter: "<#key#>body", chosen by the first key
// that the title of the window in front holds.
#include <optional>

#include "formatter/section_markup.hpp"
#include "formatter/template_vocabulary.hpp"
#include "lint/checks.hpp"
#include "lint/earlier_keys.hpp"

namespace korvane::lint::detail {
namespace {

// Valid only when part views into text, as every span from SplitSections and SplitSectionBody does
// here.
size_t PositionIn(std::u16string_view text, std::u16string_view part) {
  return static_cast<size_t>(part.data() - text.data());
}

// A section mark left open runs as far as a key would plausibly go: up to
// the next markup or the end.
size_t OpenMarkEnd(std::u16string_view text, size_t start) {
  // The search starts past the opening mark, so the mark's own characters do not end the range.
  const size_t end = text.find_first_of(u"<{>", start + formatter::kSectionOpen.size());
  return end == std::u16string_view::npos ? text.size() : end;
}

// Offsets are in text: the main body first, then the car and card parts, each only when
// SplitSectionBody found it.
std::vector<PartRange> PartsOf(std::u16string_view text, std::u16string_view body) {
  const formatter::SectionParts parts = formatter::SplitSectionBody(body);
  std::vector<PartRange> ranges;
  const auto add = [&](Part part, std::u16string_view view) {
    const size_t begin = PositionIn(text, view);
    ranges.push_back({part, begin, begin + view.size()});
  };
  add(Part::kMain, parts.body);
  if (parts.vehiclePart) add(Part::kCar, *parts.vehiclePart);
  if (parts.cardPart) add(Part::kCard, *parts.cardPart);
  return ranges;
}

}  // namespace

std::vector<Section> CheckSections(const TemplateView& view, FindingList& findings) {
  const std::u16string_view text = view.text();
  const formatter::SectionSplit split = formatter::SplitSections(text);
  // malformedAt is the text offset of a close mark that has no start; the finding spans that close
  // mark.
  if (split.malformedAt) {
    findings.Add(view, *split.malformedAt, *split.malformedAt + formatter::kSectionClose.size(),
                 Problem::kSectionEndWithoutStart);
  }
  // When the first section has no mark, leading text is that section's body and is not reported
  // here.
  if (!split.sections.empty() && !split.sections.front().mark.empty()) {
    const size_t first = PositionIn(text, split.sections.front().mark);
    if (first > 0) findings.Add(view, 0, first, Problem::kTextBeforeFirstSection);
  }

  std::vector<Section> sections;
  // earlierKeys and keyedMarks gain one entry for each keyed section, in step, so an index from
  // FirstIn names the mark of that earlier section.
  EarlierKeys earlierKeys;
  std::vector<std::u16string_view> keyedMarks;
  std::optional<std::u16string_view> defaultMark;
  for (const formatter::SectionSpan& span : split.sections) {
    if (span.mark.empty()) {
      // No "#>" follows: a "<#" here starts no section.
      const size_t open = span.body.find(formatter::kSectionOpen);
      if (open != std::u16string_view::npos) {
        const size_t start = PositionIn(text, span.body) + open;
        findings.Add(view, start, OpenMarkEnd(text, start), Problem::kUnclosedSectionMark);
      }
    }
    if (formatter::IsDefaultSectionKey(span.key)) {
      // Only a replaced default that had its own mark is reported, at that earlier mark; an
      // unmarked leading default is replaced without a finding.
      if (defaultMark && !defaultMark->empty()) {
        const size_t start = PositionIn(text, *defaultMark);
        findings.Add(view, start, start + defaultMark->size(), Problem::kDefaultSectionReplaced);
      }
      defaultMark = span.mark;
    } else {
      const size_t markStart = PositionIn(text, span.mark);
      const size_t markEnd = markStart + span.mark.size();
      const std::u16string windowText =
          formatter::ReadSectionKey(std::u16string(span.key)).windowText;
      // A keyed mark whose key reads as the default key gets the default mark, rebuilt from the
      // formatter's constants, as its suggestion.
      if (windowText == formatter::kDefaultSectionKey) {
        findings.Add(view, markStart, markEnd, Problem::kAllWithBlanks,
                     std::u16string(formatter::kSectionOpen) +
                         std::u16string(formatter::kDefaultSectionKey) +
                         std::u16string(formatter::kSectionClose));
      }
      // No title can hold a key longer than kTitleLength.
      if (windowText.size() > formatter::kTitleLength) {
        findings.Add(view, markStart, markEnd, Problem::kSectionNeverMatches, {},
                     u"window section can never match: its key is longer than a window title");
      }
      // The first key a title holds chooses: a key that holds an earlier one
      // is never reached.
      if (const std::optional<size_t> earlier = earlierKeys.FirstIn(windowText)) {
        findings.Add(view, markStart, markEnd, Problem::kSectionNeverMatches, {},
                     u"window section can never match: every title that holds its key holds "
                     u"the key of " +
                         std::u16string(keyedMarks[*earlier]) + u", which comes first");
      }
      // Added only after the check, so a key is compared with earlier keys alone; a repeated key
      // is reported against its first occurrence.
      earlierKeys.Add(windowText);
      keyedMarks.push_back(span.mark);
    }
    // Every span becomes a Section in template order, default ones included; hasCarPart starts
    // false and is set when PartsOf found a car part.
    sections.push_back({PartsOf(text, span.body), formatter::IsDefaultSectionKey(span.key), false});
    for (const PartRange& range : sections.back().parts)
      sections.back().hasCarPart = sections.back().hasCarPart || range.part == Part::kCar;
  }
  return sections;
}

}  // namespace korvane::lint::detail
