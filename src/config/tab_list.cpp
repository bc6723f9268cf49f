/*
 * An out-of-range Get returns a default Tab; Set and Remove report failure instead.
 */
#include "config/tab_list.hpp"

namespace korvane {

Tab TabList::Get(int i) const {
  if (i < 0 || i >= Count()) return Tab();
  return tabs_[static_cast<size_t>(i)];
}

bool TabList::Set(int i, const Tab& tab) {
  if (i < 0 || i >= Count()) return false;
  tabs_[static_cast<size_t>(i)] = tab;
  return true;
}

void TabList::Add() {
  Tab tab;
  tab.name = u"New";
  tabs_.push_back(std::move(tab));
}

int TabList::Remove(int i) {
  if (i < 0 || i >= Count()) return -1;
  // With active 2, removing tab 1 or tab 2 gives 1; active 0 stays 0.
  if (activetab_ >= i && activetab_ > 0) --activetab_;
  tabs_.erase(tabs_.begin() + i);
  return 1;
}

}  // namespace korvane
