/*
 * Each accessor locks the one mutex for exactly one copy, so a reader never sees a half-stored
 * record or tab list.
 */
#include "config/settings_record.hpp"

namespace korvane {

tSettings SettingsRecord::Copy() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SettingsRecord::Store(const tSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

TabList SettingsRecord::CopyTabList() const {
  std::lock_guard lock(mutex_);
  return settings_.tablist;
}

void SettingsRecord::StoreTabList(const TabList& tabs) {
  std::lock_guard lock(mutex_);
  settings_.tablist = tabs;
}

}  // namespace korvane
