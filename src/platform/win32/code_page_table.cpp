/*
 * Builds a byte-to-UTF-16 table for a single-byte code page named like CP1252, asking the system
 * to convert each of the 256 bytes alone; bytes the page leaves undefined stay empty.
 */
#include "platform/common/code_page_table.hpp"

#include <windows.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace korvane::platform {
namespace {

// Only CP followed by a nonzero number up to 0xFFFF is accepted, so CP0, cp1252 or CP70000 throws.
UINT CodePageNumber(const char* name) {
  if (std::strncmp(name, "CP", 2) == 0) {
    const unsigned long number = std::strtoul(name + 2, nullptr, 10);
    if (number != 0 && number <= 0xFFFF) return static_cast<UINT>(number);
  }
  throw std::runtime_error(std::string("no code page named ") + name);
}

}  // namespace

std::array<std::optional<char16_t>, 256> ReadCodePageTable(const char* name) {
  const UINT codePage = CodePageNumber(name);
  CPINFO info;
  if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1)
    throw std::runtime_error(std::string("the system has no single-byte code page ") + name);
  std::array<std::optional<char16_t>, 256> table;
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    // Strict: a byte the code page leaves undefined fails instead of
    // turning into a best-fit character.
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2) == 1)
      table[byte] = static_cast<char16_t>(out[0]);
  }
  return table;
}

}  // namespace korvane::platform
