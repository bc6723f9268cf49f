#include "lint/earlier_keys.hpp"

#include <algorithm>

namespace korvane::lint::detail {

std::optional<size_t> EarlierKeys::FirstIn(std::u16string_view text) const {
  // Looking up every piece of the text that is as long as some key costs
  // about the text's length for each such length; comparing with every key
  // costs the text's length for each key. A long list of short keys, as a
  // template of many sections has, takes the first way.
  size_t pieces = 0;
  for (const auto& [length, keys] : byLength_) {
    if (length > text.size()) break;
    pieces += (text.size() - length + 1) * std::max<size_t>(length, 1);
  }
  return pieces < keys_.size() * std::max<size_t>(text.size(), 1) ? FirstByPieces(text)
                                                                  : FirstByComparing(text);
}

std::optional<size_t> EarlierKeys::FirstByPieces(std::u16string_view text) const {
  std::optional<size_t> first;
  for (const auto& [length, keys] : byLength_) {
    if (length > text.size()) break;
    for (size_t at = 0; at + length <= text.size(); ++at) {
      const auto hit = keys.find(text.substr(at, length));
      if (hit != keys.end() && (!first || hit->second < *first)) first = hit->second;
    }
  }
  return first;
}

std::optional<size_t> EarlierKeys::FirstByComparing(std::u16string_view text) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (text.find(keys_[i]) != std::u16string_view::npos) return i;
  }
  return std::nullopt;
}

void EarlierKeys::Add(std::u16string key) {
  keys_.push_back(std::move(key));
  const std::u16string_view stored = keys_.back();
  byLength_[stored.size()].emplace(stored, keys_.size() - 1);  // keeps the first of equal keys
}

}  // namespace korvane::lint::detail
