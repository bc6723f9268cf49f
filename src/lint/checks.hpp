// The checks behind the template checker, each over the template as the
// formatter receives it (TemplateView).
#pragma once

#include <string_view>
#include <vector>

#include "lint/findings.hpp"
#include "lint/template_view.hpp"

namespace korvane::lint::detail {

// The part of a section a text stands in: the formatter renders the main
// part for identity documents, the car part (after "<CAR>") for vehicle
// documents and the card part (after "<MSR>") for magnetic-stripe cards.
enum class Part { kMain, kCar, kCard };

struct PartRange {
  Part part;
  size_t begin;  // in the view's text
  size_t end;
};

struct Section {
  std::vector<PartRange> parts;
  bool isDefault = false;
  bool hasCarPart = false;
};

// The sections the formatter makes of the template, with the findings about
// its section markup: marks left open or stray, text no section holds,
// sections that replace others or that no window title can choose.
std::vector<Section> CheckSections(const TemplateView& view, FindingList& findings);

// Placeholders and marks of one part. In a file name "<FILE_IND>" is filled
// too.
void CheckPlaceholders(const TemplateView& view, const PartRange& range, bool fileName,
                       FindingList& findings);

// The options of a date placeholder, from `begin` to `end` of the view.
void CheckDateOptions(const TemplateView& view, size_t begin, size_t end, FindingList& findings);

// Brace tokens of one part, as the key player reads the rendered part.
void CheckKeyTokens(const TemplateView& view, const PartRange& range, FindingList& findings);

// Characters that the options file cannot carry to the formatter unchanged.
void CheckCharacters(const TemplateView& view, FindingList& findings);

}  // namespace korvane::lint::detail
