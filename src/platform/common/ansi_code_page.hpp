// The ANSI code page: the single-byte character set in which the reader
// sends its text and in which ANSI text files are written. Windows-1251 by
// default, as on the Bulgarian Windows desktops the system came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvane::platform {

class AnsiCodePage {
 public:
  // The code page is read once from the platform into a table of 256 entries.
  // Bytes the code page leaves undefined map to U+0080..U+00FF of the same
  // value, as the Windows conversion does. An unknown name throws.
  explicit AnsiCodePage(const char* codePageName);

  // Windows-1251; built on first use.
  static const AnsiCodePage& Default();

  char16_t ToUnit(std::uint8_t byte) const { return table_[byte]; }
  std::u16string Decode(std::string_view bytes) const;
  // Characters the code page cannot hold become `replacement`.
  std::string Encode(std::u16string_view text, char replacement = '?') const;

 private:
  std::array<char16_t, 256> table_{};
  std::unordered_map<char16_t, std::uint8_t> reverse_;
};

}  // namespace korvane::platform
