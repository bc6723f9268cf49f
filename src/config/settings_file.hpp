// "Settings.dat": the settings record between runs, in the program's tag
// syntax, UTF-8 with a byte-order mark and CR LF line ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "config/load_report.hpp"
#include "config/settings.hpp"

namespace korvane {

inline constexpr char kSettingsFileName[] = "Settings.dat";

class SaveSettings {
 public:
  void SetPath(std::filesystem::path path) { path_ = std::move(path); }
  const std::filesystem::path& GetPath() const { return path_; }
  void SetSettings(const tSettings& settings) { settings_ = settings; }
  tSettings GetSettings() const { return settings_; }

  // Replaces the file atomically; false, with the old file intact and the
  // reason in `why` when given, when it cannot be written completely.
  bool Write(std::string* why = nullptr) const;
  // False when the file cannot be read; what could not be read keeps its
  // default. `report`, when given, tells whether the file was there and
  // what of it was ignored.
  bool Read(LoadReport* report = nullptr);

 private:
  tSettings settings_;
  std::filesystem::path path_;
};

// The file's text for a record, with LF line ends.
std::u16string SettingsText(const tSettings& settings);
// The record a file's text gives (lines joined with LF). `ignored`, when
// given, receives what of the text could not be read and what stands in
// for it, one note each (empty for a text as the writer writes it).
tSettings ParseSettingsText(std::u16string_view text, std::vector<std::string>* ignored = nullptr);

}  // namespace korvane
