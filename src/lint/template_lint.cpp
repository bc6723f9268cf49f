/*
 * Runs the template checks in a fixed order: CheckSections first, which also yields the part
 * ranges, then placeholders and key tokens within each part, then characters over the whole view.
 * Every finding goes into one FindingList, and Take returns them. LintTab moves the file-name
 * findings in after the template's.
 */
#include "lint/template_lint.hpp"

#include "lint/checks.hpp"

namespace korvane::lint {

std::vector<Finding> LintTemplate(std::u16string_view templateText) {
  detail::FindingList findings(FindingSource::kTemplate, templateText);
  const detail::TemplateView view(templateText);
  // The part ranges are offsets into this same view, so placeholder and key-token checks report
  // against the text CheckSections read.
  for (const detail::Section& section : detail::CheckSections(view, findings)) {
    for (const detail::PartRange& range : section.parts) {
      detail::CheckPlaceholders(view, range, false, findings);
      detail::CheckKeyTokens(view, range, findings);
    }
  }
  detail::CheckCharacters(view, findings);
  return findings.Take();
}

std::vector<Finding> LintTab(std::u16string_view templateText,
                             std::optional<std::u16string_view> fileNameTemplate) {
  std::vector<Finding> findings = LintTemplate(templateText);
  if (fileNameTemplate) {
    std::vector<Finding> fileName = LintFileName(*fileNameTemplate);
    findings.insert(findings.end(), std::make_move_iterator(fileName.begin()),
                    std::make_move_iterator(fileName.end()));
  }
  return findings;
}

}  // namespace korvane::lint
