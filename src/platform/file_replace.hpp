// Replacing a file's content atomically: the new content goes to a
// temporary file in the same folder, which then takes the file's name, so a
// crash or a full disk never leaves the file half written.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvane::platform {

// False, with the old file untouched, when the new content cannot be
// written completely.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvane::platform
