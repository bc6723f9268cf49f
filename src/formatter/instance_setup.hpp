// What every new formatter instance does first: read Options.ini and
// codes.txt from the component's folder and split the template into
// sections.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formatter/formatter_state.hpp"

namespace korvane::formatter {

// The lines of a text file in the ANSI code page, without line ends;
// nullopt when it cannot be read.
std::optional<std::vector<std::u16string>> ReadAnsiLines(const std::filesystem::path& path);

// Options and template text from Options.ini. A missing file leaves the
// template empty and the options as they were.
void ReadOptions(const std::filesystem::path& optionsFile, FormatterState& state);

// The code table: one empty entry, then the valid lines of codes.txt.
void ReadCodeTable(const std::filesystem::path& codesFile, FormatterState& state);

// All of the above, from `folder`, then the sections.
void SetUpInstance(const std::filesystem::path& folder, FormatterState& state);

}  // namespace korvane::formatter
