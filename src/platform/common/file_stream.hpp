// Opening a C stream on a path of any characters.
#pragma once

#include <cstdio>
#include <filesystem>

namespace korvane::platform {

// `mode` as std::fopen takes it; an "e" in it keeps the stream from the
// programs this process starts (the log must not stay open in them). Null
// with errno set when the file cannot be opened.
std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode);

}  // namespace korvane::platform
