/*
 * Guesses which known name a misspelt one meant. It uses an edit distance that also counts a swap
 * of neighbouring characters as one edit, with all names compared in upper case, and falls back to
 * a prefix match.
 */
#include "lint/nearest_name.hpp"

#include <algorithm>
#include <vector>

#include "platform/common/text.hpp"

namespace korvane::lint::detail {
namespace {

// Edit distance with swaps of neighbouring characters (optimal string
// alignment).
size_t EditDistance(std::u16string_view a, std::u16string_view b) {
  // The table has (a+1)×(b+1) cells; the cell at row i, column j holds the distance between the
  // first i characters of a and the first j characters of b.
  const size_t columns = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * columns);
  const auto at = [&](size_t i, size_t j) -> size_t& { return d[i * columns + j]; };
  for (size_t i = 0; i <= a.size(); ++i)
    at(i, 0) = i;
  for (size_t j = 0; j <= b.size(); ++j)
    at(0, j) = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // A swap of the last two characters costs one edit, so "TBA" is 1 away from "TAB" and not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

std::optional<std::u16string> NearestName(std::u16string_view name,
                                          std::span<const std::u16string> known) {
  const std::u16string upper = platform::AsciiUpper(name);
  const size_t allowed = upper.size() <= 4 ? 1 : 2;
  const std::u16string* nearest = nullptr;
  size_t best = allowed + 1;
  for (const std::u16string& candidate : known) {
    const size_t distance = EditDistance(upper, platform::AsciiUpper(candidate));
    // The distance must also be smaller than the candidate's length, so "Q" is not matched to a
    // one-character name "F", even though its distance of 1 is allowed.
    if (distance < best && distance < candidate.size()) {
      best = distance;
      nearest = &candidate;
    }
  }
  if (nearest) return *nearest;
  // Example: "ENT" is two insertions from "ENTER", more than the one edit its length allows, but
  // this loop returns "ENTER" when that name is known.
  if (upper.size() >= 3) {
    for (const std::u16string& candidate : known) {
      if (platform::AsciiUpper(candidate).starts_with(upper)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace korvane::lint::detail
