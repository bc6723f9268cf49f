/*
 * Converts GUIDs to and from their braced text form and turns result codes into readable text.
 * ParseGuid reads the same layout that ToString writes, so a written GUID parses back to an equal
 * one.
 */
#include "platform/common/component.hpp"

#include <cstdio>
#include <utility>

namespace korvane::platform {

std::string ToString(const GUID& g) {
  // 38 characters of braced GUID plus the terminating null.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1,
                g.data2, g.data3, g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4],
                g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

std::optional<GUID> ParseGuid(std::string_view text) {
  // Braces are stripped only when both are there; anything else must already be the bare 36
  // characters.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return std::nullopt;
  // 32 hexadecimal digits with hyphens after the 8th, 12th, 16th and 20th.
  std::uint8_t bytes[16] = {};
  size_t digit = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // These are the hyphen positions in the 36-character text, after 8, 4, 4 and 4 digits.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return std::nullopt;
      continue;
    }
    int value;
    if (c >= '0' && c <= '9') {
      value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      value = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    // Two digits make one byte, high nibble first: "1A" makes 0x01 and then 0x1A.
    bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] << 4 | value);
    ++digit;
  }
  GUID guid;
  // The first four bytes read big-endian, as the text shows them: "12345678" gives data1
  // 0x12345678.
  guid.data1 = static_cast<std::uint32_t>(bytes[0]) << 24 |
               static_cast<std::uint32_t>(bytes[1]) << 16 |
               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
  guid.data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  guid.data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  // data4 keeps the last eight bytes in text order.
  for (int i = 0; i < 8; ++i)
    guid.data4[i] = bytes[8 + i];
  return guid;
}

std::string DescribeResult(HRESULT hr) {
  static constexpr std::pair<HRESULT, const char*> kMeanings[] = {
      {S_OK, "success"},
      {S_FALSE, "success, false"},
      {E_NOINTERFACE, "no such interface"},
      {E_POINTER, "invalid pointer"},
      {E_FAIL, "unspecified failure"},
      {E_OUTOFMEMORY, "out of memory"},
      {E_INVALIDARG, "invalid argument"},
      {CLASS_E_NOAGGREGATION, "class does not support aggregation"},
      {CLASS_E_CLASSNOTAVAILABLE, "class not available from its library"},
      {REGDB_E_CLASSNOTREG, "class not registered"},
      {SELFREG_E_CLASS, "class registration failed"},
      {CO_E_CLASSSTRING, "ProgID not registered"},
      {CO_E_ERRORINDLL, "library without DllGetClassObject"},
      {CO_E_DLLNOTFOUND, "library not found or not loadable"},
      {DISP_E_MEMBERNOTFOUND, "member not found"},
      {DISP_E_BADPARAMCOUNT, "wrong number of arguments"},
  };
  char code[16];
  // The code is printed as unsigned, so negative failures show their full hexadecimal form, such
  // as 0x80004005.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  for (const auto& [known, meaning] : kMeanings) {
    // A known code gets its meaning appended, for example "0x80004005 (unspecified failure)".
    if (known == hr) return std::string(code) + " (" + meaning + ")";
  }
  // An unknown code is given as the hexadecimal number alone.
  return code;
}

}  // namespace korvane::platform
