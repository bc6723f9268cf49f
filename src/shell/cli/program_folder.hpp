// A program folder as the command line reads it: "Settings.dat" and
// "CurrentInd.ini", and their JSON form.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "config/index_file.hpp"
#include "config/settings.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

struct ProgramFolder {
  tSettings settings;
  FileIndices indices;
};

// The program folder a command works in. A folder that does not exist (or
// is no folder) is refused: nullopt, with a message naming it on stderr.
// Files that are missing or damaged give defaults, as at the program's
// start, and are told on stderr: where Settings.dat was looked for, and
// what of either file was ignored ("korvane-cli COMMAND: PATH: ...").
std::optional<ProgramFolder> LoadProgramFolder(const std::filesystem::path& folder,
                                               std::string_view command);

Json SettingsJson(const ProgramFolder& folder);

}  // namespace korvane::cli
