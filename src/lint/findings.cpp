/*
 * Collects the lint findings for one checked text and hands them back ordered and placed. Add
 * records a finding's span, copies the written characters it covers, and takes its wording from
 * ProblemText when the caller gives none; the view overload first maps view positions to written
 * ones. Take sorts the findings, drops repeats of the same problem and wording at one place, then
 * walks the text once with PlaceCounter to give each finding its line and column. Take moves the
 * findings out, so it belongs after the last Add.
 */
#include "lint/findings.hpp"

#include <algorithm>
#include <tuple>

namespace korvane::lint::detail {
namespace {

// A low surrogate is the second half of a UTF-16 pair; leaving it out of the column count makes a
// character outside the basic plane one column wide.
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Counts lines and columns, both from 1, through a text from its start to
// offsets that only grow. A line ends at LF, at CR LF and at a CR alone; a
// character outside the basic plane counts once.
class PlaceCounter {
 public:
  explicit PlaceCounter(std::u16string_view text) : text_(text) {}

  void MoveTo(size_t offset, int& line, int& column) {
    // An offset past the end stops at the text's end and gives the place after the last character.
    for (; pos_ < offset && pos_ < text_.size(); ++pos_) {
      const char16_t c = text_[pos_];
      // A CR ends a line only when no LF follows it, so CR LF ends one line and not two; a CR at
      // the very end also ends a line.
      if (c == u'\n' || (c == u'\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != u'\n'))) {
        ++line_;
        column_ = 1;
      } else if (c != u'\r' && !IsLowSurrogate(c)) {
        ++column_;
      }
    }
    line = line_;
    column = column_;
  }

 private:
  std::u16string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

// Fixed wording for each problem kind; the return after the switch covers a value that matches
// none of the cases.
std::u16string ProblemText(Problem problem) {
  switch (problem) {
    case Problem::kUnknownPlaceholder:
      return u"unknown placeholder";
    case Problem::kUnclosedPlaceholder:
      return u"unclosed placeholder";
    case Problem::kPlaceholderTakesNoOptions:
      return u"placeholder takes no options";
    case Problem::kFilledOnlyAfterCar:
      return u"placeholder filled only in the car part (after <CAR>)";
    case Problem::kFilledOnlyAfterMsr:
      return u"placeholder filled only in the card part (after <MSR>)";
    case Problem::kNotFilledAfterMsr:
      return u"placeholder not filled in the card part (after <MSR>)";
    case Problem::kFilledOnlyInFileNames:
      return u"placeholder filled only in file names";
    case Problem::kMarkWithoutEffect:
      return u"mark without effect: only the first <CAR> and <MSR> of a section divide it";
    case Problem::kBlockMarkOutsideBlock:
      return u"block mark outside an <IFBGR> block";
    case Problem::kUnclosedBlock:
      return u"<IFBGR> block without <ENDBGR>";
    case Problem::kMappingWithoutPairs:
      return u"mapping without key=text pairs";
    case Problem::kBadCardNumberSlice:
      return u"card number slice is not L or R with a count";
    case Problem::kUnknownKeyToken:
      return u"unknown key token";
    case Problem::kUnclosedKeyToken:
      return u"unclosed key token";
    case Problem::kRepetitionNotInCapitals:
      return u"repetition expanded only in capitals";
    case Problem::kKeyNotRepeatable:
      return u"key cannot be repeated";
    case Problem::kCountNotANumber:
      return u"count is not a number";
    case Problem::kCountAboveLimit:
      return u"count above the limit";
    case Problem::kPauseWithoutLength:
      return u"pause without a length";
    case Problem::kDateFieldSplits:
      return u"date field reads as two fields";
    case Problem::kDateDayOfYear:
      return u"date field y is the day of the year";
    case Problem::kDateTimeOfDay:
      return u"time of day in a date, always 0";
    case Problem::kDateOffsetNotThreeNumbers:
      return u"date offset takes three numbers: (years,months,days)";
    case Problem::kDateOffsetNotANumber:
      return u"date offset is not a whole number";
    case Problem::kUnclosedDateOffset:
      return u"unclosed date offset";
    case Problem::kSectionNeverMatches:
      return u"window section can never match";
    case Problem::kUnclosedSectionMark:
      return u"unclosed section mark: the rest is the default section";
    case Problem::kSectionEndWithoutStart:
      return u"#> without <#: nothing from here on is used";
    case Problem::kTextBeforeFirstSection:
      return u"text before the first section is never used";
    case Problem::kDefaultSectionReplaced:
      return u"default section replaced by a later one";
    case Problem::kAllWithBlanks:
      return u"ALL with blanks or options names a window section, not the default";
    case Problem::kCharacterChanges:
      return u"character does not reach the formatter";
    case Problem::kEmptyFileName:
      return u"empty name";
    case Problem::kFileNameEmptyForVehicles:
      return u"name renders empty for vehicle documents (no <CAR> part)";
    case Problem::kFileNameMayBeEmpty:
      return u"name renders empty when the document lacks its placeholders";
    case Problem::kPlaceholderInFolder:
      return u"placeholder in a folder is not filled";
  }
  return u"";
}

void FindingList::Add(size_t offset, size_t length, Problem problem, std::u16string suggestion,
                      std::u16string problemText) {
  Finding finding;
  finding.source = source_;
  finding.offset = offset;
  finding.length = length;
  // The offset is clamped to the text's size, so a finding past the end gets an empty text instead
  // of making substr throw; substr itself shortens a length that runs past the end.
  finding.text = std::u16string(written_.substr(std::min(offset, written_.size()), length));
  finding.problem = problem;
  // A caller's own wording, such as one that names a limit, replaces the standard one.
  finding.problemText = problemText.empty() ? ProblemText(problem) : std::move(problemText);
  finding.suggestion = std::move(suggestion);
  findings_.push_back(std::move(finding));
}

void FindingList::Add(const TemplateView& view, size_t begin, size_t end, Problem problem,
                      std::u16string suggestion, std::u16string problemText) {
  // A view can cover only part of the written text (a file name's view starts at the name), so its
  // positions are mapped back to written offsets first.
  const TemplateView::WrittenSpan span = view.Written(begin, end);
  Add(span.offset, span.length, problem, std::move(suggestion), std::move(problemText));
}

std::vector<Finding> FindingList::Take() {
  // The order is by offset, then problem, then length; the wording is not part of the order but
  // must also match for a finding to count as a repeat.
  const auto place = [](const Finding& f) { return std::tie(f.offset, f.problem, f.length); };
  // A stable sort keeps findings with equal keys in the order they were added, so unique keeps the
  // first one added.
  std::stable_sort(findings_.begin(), findings_.end(),
                   [&](const Finding& a, const Finding& b) { return place(a) < place(b); });
  findings_.erase(std::unique(findings_.begin(), findings_.end(),
                              [&](const Finding& a, const Finding& b) {
                                return place(a) == place(b) && a.problemText == b.problemText;
                              }),
                  findings_.end());
  // One counter serves every finding because the findings are now in rising offset order.
  PlaceCounter counter(written_);
  for (Finding& finding : findings_)
    counter.MoveTo(finding.offset, finding.line, finding.column);
  return std::move(findings_);
}

}  // namespace korvane::lint::detail
