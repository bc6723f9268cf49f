/*
 * Builds a two-way table between bytes and UTF-16 for a single-byte code page by asking iconv to
 * convert each of the 256 bytes once. After that, Decode and Encode are plain table lookups and do
 * not call iconv. Default builds the CP1251 table on first use and keeps it.
 */
#include "platform/ansi_code_page.hpp"

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace korvane::platform {
namespace {

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from);
    }
  }
  ~IconvHandle() { iconv_close(handle_); }
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;

  // Converts one byte to one UTF-16 unit; false when the byte is undefined.
  bool Convert(std::uint8_t byte, char16_t& unit) {
    // Resets the conversion state before each byte, so one byte's result cannot depend on the byte
    // before it.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char16_t out[2] = {};
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    // Only a result of exactly one UTF-16 unit counts; no output at all, or two units, is treated
    // as undefined.
    if (sizeof(out) - outLeft != sizeof(char16_t)) return false;
    unit = out[0];
    return true;
  }

 private:
  iconv_t handle_;
};

}  // namespace

AnsiCodePage::AnsiCodePage(const char* iconvName) {
  // The IconvHandle constructor throws std::runtime_error when iconv cannot open the conversion
  // from iconvName.
  IconvHandle converter("UTF-16LE", iconvName);
  for (int byte = 0; byte < 256; ++byte) {
    char16_t unit;
    if (!converter.Convert(static_cast<std::uint8_t>(byte), unit))
      unit = static_cast<char16_t>(byte);
    table_[byte] = unit;
    // emplace keeps the first byte stored for a unit, so when two bytes decode to the same unit,
    // Encode returns the lower one.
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
    // Any unit that no byte decodes to becomes `replacement`.
    out.push_back(hit != reverse_.end() ? static_cast<char>(hit->second) : replacement);
  }
  return out;
}

}  // namespace korvane::platform
