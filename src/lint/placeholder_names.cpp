/*
 * Builds, once and on first use, one table for each section part, mapping each bare placeholder
 * name to how that part fills it, and a list of every name, all drawn from the formatter's and the
 * pre-fill's own tables. FormIn answers section marks and the file index before it consults a
 * table. IsKnownName and KnownNames search the list. The car table starts as a copy of the
 * finished main table, so a car part fills every main name too.
 */
#include "lint/placeholder_names.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "formatter/template_vocabulary.hpp"
#include "recognition/placeholders.hpp"
#include "recognition/template_prefill.hpp"

namespace korvane::lint::detail {
namespace {

using FormTable = std::map<std::u16string, Form, std::less<>>;

// One table for each Part that FormIn can select; names holds each name of the three tables once,
// then the two section marks and the file index.
struct Vocabulary {
  FormTable main, car, card;
  std::vector<std::u16string> names;
};

Vocabulary MakeVocabulary() {
  namespace f = formatter;
  Vocabulary v;
  // std::map::emplace keeps the first entry for a name, so on a repeated name the loop that runs
  // earlier decides its Form.
  for (const f::DatePlaceholder& date : f::kDatePlaceholders)
    v.main.emplace(date.name, Form::kDate);
  for (const f::TextPlaceholder& mapping : f::kMappingPlaceholders)
    v.main.emplace(mapping.name, Form::kMapping);
  for (const f::TextPlaceholder& plain : f::kPlainPlaceholders)
    v.main.emplace(BareName(plain.name), Form::kPlain);
  for (std::u16string_view mark : {f::kBulgarianOpen, f::kBulgarianElse, f::kBulgarianClose})
    v.main.emplace(BareName(mark), Form::kBlockMark);

  // Copied only after the main table is complete; a vehicle name that repeats a main one keeps its
  // main Form.
  v.car = v.main;
  v.car.emplace(f::kVehicleMappingPlaceholder.name, Form::kMapping);
  for (const f::TextPlaceholder& plain : f::kVehiclePlainPlaceholders)
    v.car.emplace(BareName(plain.name), Form::kPlain);

  v.card.emplace(f::kCardValidityPlaceholder.name, Form::kDate);
  v.card.emplace(BareName(f::kCardNumberPlaceholder), Form::kCardNumber);
  for (const CardNameFill& fill : CardNameFills())
    v.card.emplace(BareName(fill.placeholder), Form::kCardName);

  // Each table iterates in sorted order, so names lists main names, then names only the car part
  // fills, then names only cards fill.
  for (const FormTable* table : {&v.main, &v.car, &v.card}) {
    for (const auto& [name, form] : *table) {
      if (std::find(v.names.begin(), v.names.end(), name) == v.names.end()) v.names.push_back(name);
    }
  }
  // None of these three is in a table: FormIn answers them before any lookup, and they join the
  // list only so that IsKnownName accepts them.
  v.names.emplace_back(BareName(f::kCarMark));
  v.names.emplace_back(BareName(f::kCardMark));
  v.names.emplace_back(BareName(kFileIndexPlaceholder));
  return v;
}

const Vocabulary& TheVocabulary() {
  // A function-local static, initialised once on the first call, even under concurrent callers,
  // and then shared by all of them.
  static const Vocabulary vocabulary = MakeVocabulary();
  return vocabulary;
}

}  // namespace

std::optional<Form> FormIn(std::u16string_view name, Part part, bool fileName) {
  // Checked before anything else, so a section mark gives kSectionMark whatever the part or
  // fileName.
  if (name == BareName(formatter::kCarMark) || name == BareName(formatter::kCardMark))
    return Form::kSectionMark;
  // Outside a file name the file index falls through to the tables, which do not hold it, so the
  // result is nullopt.
  if (fileName && name == BareName(kFileIndexPlaceholder)) return Form::kPlain;
  const Vocabulary& v = TheVocabulary();
  // Any part other than kMain and kCar selects the card table.
  const FormTable& table = part == Part::kMain ? v.main : part == Part::kCar ? v.car : v.card;
  // std::less<> lets find take the string_view directly, without building a u16string.
  const auto hit = table.find(name);
  if (hit == table.end()) return std::nullopt;
  return hit->second;
}

bool IsKnownName(std::u16string_view name) {
  const std::vector<std::u16string>& names = TheVocabulary().names;
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::span<const std::u16string> KnownNames() {
  return TheVocabulary().names;
}

}  // namespace korvane::lint::detail
