// Replacing a file's content atomically: the new content goes to a
// temporary file in the same folder, which then takes the file's name, so a
// crash, a full disk or a second writer never leaves the file half written,
// and a symbolic link of that name is replaced rather than followed.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvane::platform {

enum class Durability {
  kSynced,     // on disk before it takes the name: settings that must survive a crash
  kTransient,  // rewritten before every use: a crash may lose it, never tear it
};

// False, with the old file untouched and the cause logged, when the new
// content cannot be written completely.
bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        Durability durability = Durability::kSynced);

}  // namespace korvane::platform
