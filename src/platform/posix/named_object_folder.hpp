// The user's own folder of named objects, checked before a name is made
// in it; shared by the kinds of named mutexes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/named_mutex.hpp"

namespace korvane::platform {

// The file that stands for `name` with `suffix`, in the user's own folder
// (made when missing); nullopt with the reason in `error` when the folder
// is not safe to use.
std::optional<std::filesystem::path> NamedObjectFile(std::string_view name, std::string_view suffix,
                                                     const NamedObjectRoots& roots,
                                                     std::string& error);

}  // namespace korvane::platform
