// Date placeholders: "<DOB (years,months,days) format>", read the way the
// formatter reads them.
#include "formatter/date_format.hpp"
#include "formatter/placeholder_options.hpp"
#include "lint/checks.hpp"

namespace korvane::lint::detail {
namespace {

// `part` must be a view into the same buffer as `text`; the result is its offset there.
size_t PositionIn(std::u16string_view text, std::u16string_view part) {
  return static_cast<size_t>(part.data() - text.data());
}

// An all-blank input gives an empty view at the end of `text`, not a default view, so PositionIn
// still works on the result.
std::u16string_view Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return text.substr(text.size());
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// An optional sign followed only by digits, blanks aside: " -10 " and "+5" pass, "" and "1.5"
// fail.
bool IsWholeNumber(std::u16string_view text) {
  text = Trimmed(text);
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

void CheckOffsets(const TemplateView& view, std::u16string_view options,
                  const std::vector<std::u16string_view>& offsets, FindingList& findings) {
  const std::u16string_view text = view.text();
  const size_t open = PositionIn(text, options) + options.find(u'(');
  // The +1 takes the ")" into the marked span, so an offsets finding covers the whole parenthesis.
  const size_t close = PositionIn(text, options) + options.find(u')') + 1;
  if (offsets.size() != 3) {
    findings.Add(view, open, close, Problem::kDateOffsetNotThreeNumbers);
    return;
  }
  for (std::u16string_view offset : offsets) {
    if (IsWholeNumber(offset)) continue;
    const size_t start = PositionIn(text, offset);
    // An empty offset, as in "(1,,2)", has no span of its own, so the whole parenthesis is marked.
    if (offset.empty()) {
      findings.Add(view, open, close, Problem::kDateOffsetNotANumber);
    } else {
      findings.Add(view, start, start + offset.size(), Problem::kDateOffsetNotANumber);
    }
  }
}

void CheckFormat(const TemplateView& view, std::u16string_view format, FindingList& findings) {
  const size_t base = PositionIn(view.text(), format);
  size_t checkedUntil = 0;  // the rest of a run already reported
  for (const formatter::DateFormatPart& part : formatter::ScanDateFormat(format)) {
    if (part.kind != formatter::DateFormatPartKind::kField || part.position < checkedUntil) {
      continue;
    }
    const size_t start = base + part.position;
    // A run of one letter longer than the field it forms is read as several fields; for y the
    // finding suggests "yyyy".
    if (part.run > part.length) {
      findings.Add(view, start, start + part.run, Problem::kDateFieldSplits,
                   part.field == u'y'   ? u"yyyy"
                   : part.field == u'q' ? u"q"
                                        : u"");
      // Skips the remaining parts that lie inside a run already reported, so it is reported only
      // once.
      checkedUntil = part.position + part.run;
    } else if (part.field == u'y' && part.length == 1) {
      findings.Add(view, start, start + 1, Problem::kDateDayOfYear, u"yyyy");
    } else if (part.field == u'h' || part.field == u'n' || part.field == u's' || part.minutes) {
      // "nn" is the minutes, most likely written for the month.
      findings.Add(view, start, start + part.length, Problem::kDateTimeOfDay,
                   part.field == u'n' ? std::u16string(part.length, u'm') : u"");
    }
  }
}

}  // namespace

void CheckDateOptions(const TemplateView& view, size_t begin, size_t end, FindingList& findings) {
  const std::u16string_view options = Trimmed(view.text().substr(begin, end - begin));
  const formatter::DateOptions split = formatter::SplitDateOptions(options);
  if (split.offsets) {
    CheckOffsets(view, options, *split.offsets, findings);
  } else if (const size_t open = options.find(u'('); open != std::u16string_view::npos) {
    const size_t start = PositionIn(view.text(), options) + open;
    findings.Add(view, start, PositionIn(view.text(), options) + options.size(),
                 Problem::kUnclosedDateOffset);
  }
  // The format is checked even when the offsets were faulty.
  CheckFormat(view, split.format, findings);
}

}  // namespace korvane::lint::detail
