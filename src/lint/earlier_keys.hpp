// The window-section keys met so far, and which of them a later key holds.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvane::lint::detail {

class EarlierKeys {
 public:
  // The first key, in the order they were added, that occurs in `text`.
  std::optional<size_t> FirstIn(std::u16string_view text) const;
  void Add(std::u16string key);

 private:
  std::optional<size_t> FirstByPieces(std::u16string_view text) const;
  std::optional<size_t> FirstByComparing(std::u16string_view text) const;

  std::deque<std::u16string> keys_;  // a deque: the views below stay valid
  // By length, each distinct key with the first place it was added at.
  std::map<size_t, std::unordered_map<std::u16string_view, size_t>> byLength_;
};

}  // namespace korvane::lint::detail
