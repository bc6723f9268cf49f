// The tabs in display order and the index of the active one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/tab.hpp"

namespace korvane {

class TabList {
 public:
  void Reset() { *this = TabList(); }

  int Count() const { return static_cast<int>(tabs_.size()); }
  // A copy of tab i; a reset tab when i names no tab, so callers need not
  // check the range themselves.
  Tab Get(int i) const;
  // False, and nothing changes, when i names no tab.
  bool Set(int i, const Tab& tab);
  // Appends a reset tab named "New".
  void Add();
  // -1 when i names no tab; otherwise 1 (the count changed). The active
  // index follows the tab it named, but never goes below 0.
  int Remove(int i);

  std::int32_t activetab() const { return activetab_; }
  // Any value is accepted; readers of the active index check the range.
  void SetActiveTab(std::int32_t index) { activetab_ = index; }

  std::u16string ActiveTemplate() const { return Get(activetab_).data; }
  std::int32_t ActiveSaveFile() const { return Get(activetab_).savefile; }

  friend bool operator==(const TabList&, const TabList&) = default;

 private:
  std::vector<Tab> tabs_;
  std::int32_t activetab_ = 0;
};

}  // namespace korvane
