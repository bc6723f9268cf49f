// Settings records with tabs, for tests that deliver through them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.hpp"
#include "config/settings_file.hpp"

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

// A program folder (created when missing) whose Settings.dat holds `tabs`;
// false when it cannot be written.
inline bool WriteProgramFolder(const std::filesystem::path& folder, const std::vector<Tab>& tabs) {
  std::filesystem::create_directories(folder);
  SaveSettings file;
  file.SetPath(folder / kSettingsFileName);
  file.SetSettings(SettingsWithTabs(tabs));
  return file.Write();
}

}  // namespace korvane::test
