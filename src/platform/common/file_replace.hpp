// Replacing a file's content atomically: the new content goes to a
// temporary file in the same folder, which then takes the file's name, so a
// crash, a full disk or a second writer never leaves the file half written,
// and a symbolic link of that name is replaced rather than followed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class Durability {
  kSynced,     // on disk before it takes the name: settings that must survive a crash
  kTransient,  // rewritten before every use: a crash may lose it, never tear it
};

// False, with the old file untouched, when the new content cannot be written
// completely. The cause is logged; when `why` is given, it goes there
// instead ("writing: No space left on device"). A file that is replaced
// keeps its permissions; one the user may not write is not replaced
// ("opening: Permission denied").
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        Durability durability = Durability::kSynced, std::string* why = nullptr);

// The same for a file that must be new: the content takes the name only
// while nothing else has it, so an existing file (or link) of that name is
// never replaced; false then, with the cause "File exists".
bool CreateFileContent(const std::filesystem::path& path, std::string_view bytes,
                       Durability durability = Durability::kSynced, std::string* why = nullptr);

}  // namespace korvane::platform
