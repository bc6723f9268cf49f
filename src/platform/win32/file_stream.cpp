#include "platform/common/file_stream.hpp"

#include <stdio.h>

#include <string>

namespace korvane::platform {

std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode) {
  // The C library's "N" keeps the handle from started programs.
  std::wstring wideMode;
  for (const char* c = mode; *c != '\0'; ++c)
    wideMode += *c == 'e' ? L'N' : static_cast<wchar_t>(*c);
  return _wfopen(path.c_str(), wideMode.c_str());
}

}  // namespace korvane::platform
