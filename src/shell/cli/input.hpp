// The input of a command: a file, or standard input when none is named.
#pragma once

#include <optional>
#include <string>

namespace korvane::cli {

// All bytes of `path` ("" or "-" for standard input); nullopt when it
// cannot be read, with the reason in `error`.
std::optional<std::string> ReadInput(const std::string& path, std::string& error);

}  // namespace korvane::cli
