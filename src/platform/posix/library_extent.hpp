// Whether a shared library file holds all that the loader will map of it.
#pragma once

#include <filesystem>
#include <string>

namespace korvane::platform {

// False, with the reason in `why`, when a loadable segment of the ELF file
// at `path` runs past the end of the file: a library cut short (a copy
// broken off, a disk that filled during an update). The loader maps such a
// file all the same, and its first touch of the missing part ends the
// process with SIGBUS. Anything else (no such file, not ELF at all) is
// left for the loader to refuse with its own words: true.
bool LoadableSegmentsInFile(const std::filesystem::path& path, std::string& why);

}  // namespace korvane::platform
