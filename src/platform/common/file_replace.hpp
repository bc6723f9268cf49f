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

// Overwrites a file in place with `bytes` (created when missing): written
// over the old content, then cut to length. Cheaper than emptying it first,
// which makes some file systems write the old blocks out at once; for files
// rewritten on every use by the same process, such as "Options.ini".
bool OverwriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvane::platform
