/*
 * Reads an ELF file's identification bytes and program headers with plain stream reads, takes the
 * furthest file end of any PT_LOAD segment, and compares it with the file's size on disk.
 * LoadableSegmentsInFile picks the 32- or 64-bit layout from the class byte and hands the open
 * stream to LoadableEnd, which seeks back to the start itself.
 */
#include "platform/posix/library_extent.hpp"

#include <elf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace korvane::platform {
namespace {

// The end of the furthest loadable segment in the file, for one ELF class;
// 0 when the headers cannot be read (the loader then says why).
template <typename Header, typename ProgramHeader>
std::uint64_t LoadableEnd(std::ifstream& file) {
  Header header{};
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return 0;
  // A program header size other than the struct's would misplace every read below, so the headers
  // count as unreadable: 0, which then passes the size check.
  if (header.e_phentsize != sizeof(ProgramHeader)) return 0;
  std::uint64_t end = 0;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ProgramHeader segment{};
    file.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
    if (!file.read(reinterpret_cast<char*>(&segment), sizeof segment)) return 0;
    if (segment.p_type != PT_LOAD) continue;
    // Only p_filesz counts, not p_memsz: a segment at offset 0x1000 with 0x500 bytes in the file
    // ends at 0x1500.
    end = std::max<std::uint64_t>(end, std::uint64_t{segment.p_offset} + segment.p_filesz);
  }
  return end;
}

}  // namespace

bool LoadableSegmentsInFile(const std::filesystem::path& path, std::string& why) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return true;
  std::ifstream file(path, std::ios::binary);
  unsigned char ident[EI_NIDENT] = {};
  if (!file.read(reinterpret_cast<char*>(ident), sizeof ident) ||
      std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
    return true;
  }
  // Any class byte other than the 64-bit one is read with the 32-bit layout.
  const std::uint64_t end = ident[EI_CLASS] == ELFCLASS64
                                ? LoadableEnd<Elf64_Ehdr, Elf64_Phdr>(file)
                                : LoadableEnd<Elf32_Ehdr, Elf32_Phdr>(file);
  if (end <= size) return true;
  why = path.string() + ": the file is cut short: it ends at byte " + std::to_string(size) +
        ", and what is loaded of it runs to byte " + std::to_string(end);
  return false;
}

}  // namespace korvane::platform
