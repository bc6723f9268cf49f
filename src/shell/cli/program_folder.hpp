// A program folder as the command line reads it: "Settings.dat" and
// "CurrentInd.ini", and their JSON form.
#pragma once

#include <filesystem>

#include "config/index_file.hpp"
#include "config/settings.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

struct ProgramFolder {
  tSettings settings;
  FileIndices indices;
};

// Missing files give defaults, as at the program's start.
ProgramFolder LoadProgramFolder(const std::filesystem::path& folder);

Json SettingsJson(const ProgramFolder& folder);

}  // namespace korvane::cli
