// Where a program finds its own files and the user's.
#pragma once

#include <filesystem>
#include <optional>

namespace korvane::platform {

// The folder of the running program's executable, whatever the working
// directory and however it was started (by its path or through PATH);
// empty when it cannot be told.
std::filesystem::path OwnProgramFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; nullopt when neither can be told.
std::optional<std::filesystem::path> UserDataFolder();

}  // namespace korvane::platform
