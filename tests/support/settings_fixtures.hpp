// Settings records with tabs, for tests that deliver through them.
#pragma once

#include <string>
#include <vector>

#include "config/settings.hpp"

namespace korvane::test {

inline Tab MakeTab(std::u16string data, std::int32_t savefile, std::u16string filename = u"") {
  Tab tab;
  tab.data = std::move(data);
  tab.savefile = savefile;
  tab.filename = std::move(filename);
  return tab;
}

inline tSettings SettingsWithTabs(const std::vector<Tab>& tabs, std::int32_t active = 0) {
  tSettings settings;
  for (const Tab& tab : tabs) {
    settings.tablist.Add();
    settings.tablist.Set(settings.tablist.Count() - 1, tab);
  }
  settings.tablist.SetActiveTab(active);
  return settings;
}

}  // namespace korvane::test
