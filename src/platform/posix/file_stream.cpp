#include "platform/common/file_stream.hpp"

namespace korvane::platform {

std::FILE* OpenFileStream(const std::filesystem::path& path, const char* mode) {
  // glibc takes "e" as close-on-exec.
  return std::fopen(path.c_str(), mode);
}

}  // namespace korvane::platform
