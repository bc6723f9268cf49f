// Helpers the fuzz targets share: splitting one input into fields, reading
// bytes as the program reads them, and a desktop that shows nothing.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/desktop.hpp"

namespace korvane::fuzz {

inline std::string_view Bytes(const std::uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The fields of an input separated by NUL bytes; always `count` of them,
// the last one taking the rest (NULs included).
inline std::vector<std::string_view> SplitFields(std::string_view input, size_t count) {
  std::vector<std::string_view> fields;
  while (fields.size() + 1 < count) {
    const size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    fields.push_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  fields.push_back(input);
  fields.resize(count);
  return fields;
}

// Bytes as characters of the ANSI code page, as the reader's port and the
// formatter's files are read.
inline std::u16string Ansi(std::string_view bytes) {
  return platform::AnsiCodePage::Default().Decode(bytes);
}

// A folder of the process's own for the files a target writes: in memory
// where the system has a memory file system, as rewriting a file on a disk
// waits for the disk, and a fuzzer rewrites its files thousands of times.
// Removed when the process exits.
inline const std::filesystem::path& ScratchFolder() {
  // Never destroyed: the exit handler below still needs it.
  static const std::filesystem::path& folder = *new std::filesystem::path([] {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string name = (base / "korvane-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    // Gone when the run ends normally; a crash leaves it for a look.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return std::filesystem::path(name);
  }());
  return folder;
}

// Message boxes go nowhere: a fuzzer must not flood stderr.
class SilentDesktop final : public platform::Desktop {
 public:
  void ShowMessage(std::u16string_view, std::u16string_view, platform::MessageIcon) override {}
};

}  // namespace korvane::fuzz
