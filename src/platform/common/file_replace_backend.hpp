// The backends' part of replacing a file: they write and name; reporting a
// failure is common.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/file_replace.hpp"

namespace korvane::platform {

enum class Existing { kReplace, kKeep };

// The step that failed ("writing") and the system's reason.
struct ReplaceFailure {
  std::string step;
  std::string reason;
};

// Writes `bytes` to a temporary file beside `path`, which then takes the
// name: over an existing file for kReplace, only a free name for kKeep.
// Nothing when done; the temporary file is gone either way.
std::optional<ReplaceFailure> WriteThenName(const std::filesystem::path& path,
                                            std::string_view bytes, Durability durability,
                                            Existing existing);

}  // namespace korvane::platform
