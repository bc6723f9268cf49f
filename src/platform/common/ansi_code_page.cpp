/*
 * Builds a two-way mapping between the 256 bytes of a named code page and UTF-16 units. table_
 * serves decoding and ToUnit, and reverse_ serves encoding.
 */
#include "platform/common/ansi_code_page.hpp"

#include "platform/common/code_page_table.hpp"

namespace korvane::platform {

AnsiCodePage::AnsiCodePage(const char* codePageName) {
  const auto units = ReadCodePageTable(codePageName);
  for (int byte = 0; byte < 256; ++byte) {
    // Undefined bytes fall back to the unit of the same number.
    const char16_t unit = units[byte].value_or(static_cast<char16_t>(byte));
    table_[byte] = unit;
    // emplace keeps the first byte for a unit, so a unit that two bytes share encodes to the lower
    // byte.
    reverse_.emplace(unit, static_cast<std::uint8_t>(byte));
  }
}

const AnsiCodePage& AnsiCodePage::Default() {
  static const AnsiCodePage codePage("CP1251");
  return codePage;
}

std::u16string AnsiCodePage::Decode(std::string_view bytes) const {
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i)
    out[i] = table_[static_cast<std::uint8_t>(bytes[i])];
  return out;
}

std::string AnsiCodePage::Encode(std::u16string_view text, char replacement) const {
  std::string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    const auto hit = reverse_.find(unit);
    // Each unit gives exactly one byte, so the output is as long as the input.
    out.push_back(hit != reverse_.end() ? static_cast<char>(hit->second) : replacement);
  }
  return out;
}

}  // namespace korvane::platform
