// File-name templates: "<FILE_IND>" is filled everywhere; of the rest only
// the name (after the last "/", before the extension) is rendered, as a
// template of its own, so a name that renders empty leaves the folder and
// the extension alone (".txt").
#include <algorithm>
#include <optional>

#include "formatter/template_vocabulary.hpp"
#include "lint/checks.hpp"
#include "lint/placeholder_names.hpp"
#include "lint/template_lint.hpp"
#include "output/file_output.hpp"
#include "platform/common/text.hpp"
#include "recognition/placeholders.hpp"

namespace korvane::lint {
namespace {

using detail::FindingList;
using detail::Part;
using detail::PartRange;
using detail::TemplateView;

// Key tokens that the file name loses before it is rendered.
constexpr std::u16string_view kDroppedTokens[] = {u"{ENTER}", u"{TAB}"};

bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsNameCharacter(char16_t c) {
  return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
}

// A placeholder at `pos`: its name and the position after its ">", when it
// is one.
std::optional<std::pair<std::u16string_view, size_t>> PlaceholderAt(std::u16string_view text,
                                                                    size_t pos, size_t end) {
  if (text[pos] != u'<' || pos + 1 >= end || !IsLetter(text[pos + 1])) return std::nullopt;
  size_t nameEnd = pos + 1;
  while (nameEnd < end && IsNameCharacter(text[nameEnd]))
    ++nameEnd;
  const size_t close = text.substr(0, end).find(u'>', nameEnd);
  const size_t nextOpen = text.substr(0, end).find(u'<', pos + 1);
  if (close == std::u16string_view::npos || nextOpen < close) return std::nullopt;
  return std::pair{text.substr(pos + 1, nameEnd - pos - 1), close + 1};
}

// Whether a rendered part has a character a file name keeps, whatever the
// document: text outside placeholders that is no blank and none of the
// characters a file name drops, the file index, or a Bulgarian block that
// has such text on both of its sides.
bool AlwaysHasText(const TemplateView& view, const PartRange& range) {
  const std::u16string_view text = view.text();
  bool inBlock = false, otherSide = false, bulgarianText = false, otherText = false;
  for (size_t i = range.begin; i < range.end;) {
    bool literal = false;
    if (const auto placeholder = PlaceholderAt(text, i, range.end)) {
      const std::u16string_view name = placeholder->first;
      if (name == detail::BareName(kFileIndexPlaceholder)) {
        literal = true;
      } else if (name == detail::BareName(formatter::kBulgarianOpen)) {
        inBlock = true;
        otherSide = bulgarianText = otherText = false;
      } else if (inBlock && name == detail::BareName(formatter::kBulgarianElse)) {
        otherSide = true;
      } else if (inBlock && name == detail::BareName(formatter::kBulgarianClose)) {
        if (bulgarianText && otherText) return true;
        inBlock = false;
      } else if (!detail::IsKnownName(name)) {
        literal = true;  // left as it is, and its name stays in the file name
      }
      i = placeholder->second;
    } else {
      const auto dropped =
          std::find_if(std::begin(kDroppedTokens), std::end(kDroppedTokens),
                       [&](auto token) { return text.substr(i).starts_with(token); });
      if (dropped != std::end(kDroppedTokens)) {
        i += dropped->size();
        continue;
      }
      literal = std::u16string_view(u" *?<>\"|").find(text[i]) == std::u16string_view::npos;
      ++i;
    }
    if (!literal) continue;
    if (!inBlock) return true;
    (otherSide ? otherText : bulgarianText) = true;
  }
  return false;
}

// Folders are not rendered; only the file index is filled in them.
void CheckFolder(std::u16string_view fileName, size_t folderEnd, FindingList& findings) {
  for (size_t i = 0; i < folderEnd; ++i) {
    const auto placeholder = PlaceholderAt(fileName, i, folderEnd);
    if (!placeholder) continue;
    if (placeholder->first != detail::BareName(kFileIndexPlaceholder))
      findings.Add(i, placeholder->second - i, Problem::kPlaceholderInFolder);
    i = placeholder->second - 1;
  }
}

}  // namespace

std::vector<Finding> LintFileName(std::u16string_view fileNameTemplate) {
  FindingList findings(FindingSource::kFileName, fileNameTemplate);
  const FileNameParts parts = SplitFileNameTemplate(fileNameTemplate);
  // The key tokens dropped first hold no "/" and no ".", so the name's
  // place in the written text is found the same way.
  const size_t slash = fileNameTemplate.rfind(u'/');
  const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  // A name that is its extension alone (".txt") keeps it.
  size_t nameEnd = fileNameTemplate.size();
  if (const size_t dot = fileNameTemplate.rfind(u'.');
      !parts.extension.empty() && !parts.name.ends_with(parts.extension) &&
      dot != std::u16string_view::npos && dot >= nameStart) {
    nameEnd = dot;
  }
  CheckFolder(fileNameTemplate, nameStart, findings);
  if (platform::TrimBlanks(parts.name).empty()) {
    findings.Add(0, fileNameTemplate.size(), Problem::kEmptyFileName);
    return findings.Take();
  }

  const std::u16string_view name = fileNameTemplate.substr(nameStart, nameEnd - nameStart);
  const TemplateView view(name, nameStart);
  const std::vector<detail::Section> sections = detail::CheckSections(view, findings);
  bool withoutCarPart = false;
  // Without a default section, a window that no key names gets no name.
  bool mayBeEmpty = std::none_of(sections.begin(), sections.end(),
                                 [](const detail::Section& s) { return s.isDefault; });
  for (const detail::Section& section : sections) {
    withoutCarPart = withoutCarPart || !section.hasCarPart;
    for (const PartRange& range : section.parts) {
      detail::CheckPlaceholders(view, range, true, findings);
      if (range.part != Part::kCard && !AlwaysHasText(view, range)) mayBeEmpty = true;
    }
  }
  detail::CheckCharacters(view, findings);

  if (withoutCarPart) {
    // The same name for vehicle documents, when the name is that simple.
    std::u16string suggestion;
    if (sections.size() == 1 && sections[0].parts.size() == 1 && sections[0].isDefault) {
      suggestion = std::u16string(fileNameTemplate.substr(0, nameEnd)) +
                   std::u16string(formatter::kCarMark) + std::u16string(name) +
                   std::u16string(fileNameTemplate.substr(nameEnd));
    }
    findings.Add(nameStart, nameEnd - nameStart, Problem::kFileNameEmptyForVehicles,
                 std::move(suggestion));
  }
  if (mayBeEmpty) findings.Add(nameStart, nameEnd - nameStart, Problem::kFileNameMayBeEmpty);
  return findings.Take();
}

}  // namespace korvane::lint
