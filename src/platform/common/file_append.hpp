// Adding to the end of a file, all or nothing: a write that cannot be
// completed (a full disk) never leaves part of its bytes behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

// Appends `bytes` to the file, creating it when it is missing. When they
// cannot all be written, the file is cut back to the size it had (or
// removed again, if this call created it), and the result is false with the
// cause in `why` ("writing: No space left on device").
bool AppendFileContent(const std::filesystem::path& path, std::string_view bytes, std::string& why);

}  // namespace korvane::platform
