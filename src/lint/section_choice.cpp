/*
 * Reproduces the formatter's choice of a window section for a list of titles, then maps the chosen
 * mark back to its place as written. Sections are split from the TemplateView text, which is the
 * text the formatter receives. MatchSectionKey then picks a keyed section, and Written converts
 * the mark's view offsets into written ones.
 */
#include "lint/section_choice.hpp"

#include "formatter/section_markup.hpp"
#include "lint/template_view.hpp"

namespace korvane::lint {

SectionChoice ChooseSection(std::u16string_view templateText,
                            const std::vector<std::u16string>& titles) {
  const detail::TemplateView view(templateText);
  const std::u16string_view text = view.text();
  const formatter::SectionSplit split = formatter::SplitSections(text);

  // As the formatter builds its list: a default section replaces the one
  // before it, keyed sections follow in order.
  std::optional<formatter::SectionSpan> defaultSection;
  std::vector<formatter::SectionSpan> keyed;
  std::vector<std::u16string> keys;
  for (const formatter::SectionSpan& span : split.sections) {
    if (formatter::IsDefaultSectionKey(span.key)) {
      defaultSection = span;
    } else {
      keyed.push_back(span);
      // keys runs parallel to keyed, so an index into keys also picks the span in keyed.
      keys.push_back(formatter::ReadSectionKey(std::u16string(span.key)).windowText);
    }
  }

  SectionChoice choice;
  choice.keyedSections = keyed.size();
  std::optional<formatter::SectionSpan> chosen = defaultSection;
  if (const auto match = formatter::MatchSectionKey(titles, keys)) {
    // Counting from 1 leaves 0 free to mean the default section.
    choice.index = *match + 1;
    chosen = keyed[*match];
  }
  // With no match and no default section, chosen stays empty, and the choice keeps its zeros and
  // an empty mark.
  if (chosen && !chosen->mark.empty()) {
    // The mark is a view into text, so its distance from text.data() is its offset in the view.
    const size_t begin = static_cast<size_t>(chosen->mark.data() - text.data());
    const detail::TemplateView::WrittenSpan written =
        view.Written(begin, begin + chosen->mark.size());
    choice.offset = written.offset;
    choice.length = written.length;
    // Written used the default base of 0, so its offset indexes templateText directly.
    choice.mark = std::u16string(templateText.substr(written.offset, written.length));
  }
  return choice;
}

}  // namespace korvane::lint
