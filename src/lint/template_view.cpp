#include "lint/template_view.hpp"

#include "recognition/template_prefill.hpp"

namespace korvane::lint::detail {

TemplateView::TemplateView(std::u16string_view written, size_t base) : base_(base) {
  // Tidying only removes blanks, so walking both texts together finds each
  // kept character where it was written.
  const std::u16string tidy = TidyBrackets(written);
  std::vector<size_t> tidyToWritten(tidy.size());
  for (size_t t = 0, w = 0; t < tidy.size(); ++t, ++w) {
    while (w + 1 < written.size() && written[w] != tidy[t])
      ++w;
    tidyToWritten[t] = w;
  }

  // The options file drops every CR; its reader trims each line of blanks
  // and skips empty lines; the formatter then joins the lines.
  for (size_t start = 0; start <= tidy.size();) {
    size_t end = tidy.find(u'\n', start);
    if (end == std::u16string::npos) end = tidy.size();
    std::vector<size_t> line;
    for (size_t i = start; i < end; ++i) {
      if (tidy[i] != u'\r') line.push_back(i);
    }
    size_t first = 0;
    size_t last = line.size();
    while (first < last && tidy[line[first]] == u' ')
      ++first;
    while (last > first && tidy[line[last - 1]] == u' ')
      --last;
    for (size_t i = first; i < last; ++i) {
      text_.push_back(tidy[line[i]]);
      written_.push_back(tidyToWritten[line[i]]);
    }
    start = end + 1;
  }
}

TemplateView::WrittenSpan TemplateView::Written(size_t begin, size_t end) const {
  if (written_.empty()) return {base_, 0};
  if (begin >= written_.size()) return {base_ + written_.back() + 1, 0};
  if (end <= begin) return {base_ + written_[begin], 0};
  const size_t first = written_[begin];
  const size_t last = written_[std::min(end, written_.size()) - 1];
  return {base_ + first, last + 1 - first};
}

}  // namespace korvane::lint::detail
