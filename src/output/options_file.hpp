// "Options.ini": how the program hands its options and the pre-filled
// template to the formatter component, which reads it from its own folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "platform/common/desktop.hpp"

namespace korvane {

inline constexpr char kOptionsFileName[] = "Options.ini";

// The bytes of the file: four option lines, "DATA:", then the text one byte
// per character with every line break as CR LF.
std::string OptionsFileContent(const tSettings& settings, std::u16string_view text);

// Replaces "Options.ini" in `folder`. A file that cannot be opened or
// written is reported through the desktop ("File Open Error"); the result
// says whether the file was written.
bool WriteOptionsFile(const tSettings& settings, std::u16string_view text,
                      const std::filesystem::path& folder, platform::Desktop& desktop);

}  // namespace korvane
