// Collecting findings: each is placed in the written text by its line and
// column, and worded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lint/template_lint.hpp"
#include "lint/template_view.hpp"

namespace korvane::lint::detail {

class FindingList {
 public:
  // `written` is the whole checked text; it must outlive the list.
  FindingList(FindingSource source, std::u16string_view written)
      : source_(source), written_(written) {}

  // A finding over written characters.
  void Add(size_t offset, size_t length, Problem problem, std::u16string suggestion = {},
           std::u16string problemText = {});
  // A finding over the view's characters from `begin` to `end`.
  void Add(const TemplateView& view, size_t begin, size_t end, Problem problem,
           std::u16string suggestion = {}, std::u16string problemText = {});

  // In text order; one finding of a problem at one place.
  std::vector<Finding> Take();

 private:
  FindingSource source_;
  std::u16string_view written_;
  std::vector<Finding> findings_;
};

// The words for a problem that needs no more than its kind.
std::u16string ProblemText(Problem problem);

}  // namespace korvane::lint::detail
