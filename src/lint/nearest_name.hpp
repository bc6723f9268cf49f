// Guessing what a misspelt name meant: the known name nearest to it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane::lint::detail {

// The known name nearest to `name`, compared in upper case: the first one
// (in the order given) at the smallest edit distance (insertions,
// deletions, substitutions, swaps of neighbours), when that is at most one
// for a name of up to four characters and at most two for a longer one,
// and smaller than the known name itself; else the first known name that
// begins with a `name` of three characters or more. nullopt when no known
// name is near.
std::optional<std::u16string> NearestName(std::u16string_view name,
                                          std::span<const std::u16string> known);

}  // namespace korvane::lint::detail
