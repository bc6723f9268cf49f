/*
 * Builds a single-byte code page's map to UTF-16 by asking iconv to convert each of the 256 byte
 * values on its own. IconvHandle owns the iconv descriptor, closes it on destruction and throws
 * when iconv cannot open the named encoding.
 */
#include "platform/common/code_page_table.hpp"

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

  // Converts one byte to one UTF-16 unit; nullopt when the byte is undefined.
  std::optional<char16_t> Convert(std::uint8_t byte) {
    // This resets the conversion state, so a shift state left by the previous byte cannot change
    // how this one converts.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char in = static_cast<char>(byte);
    char16_t out[2] = {};
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    // A byte that yields no unit, or two units (a surrogate pair), does not fit a one-unit entry
    // and counts as undefined.
    if (sizeof(out) - outLeft != sizeof(char16_t)) return std::nullopt;
    return out[0];
  }

 private:
  iconv_t handle_;
};

}  // namespace

std::array<std::optional<char16_t>, 256> ReadCodePageTable(const char* name) {
  IconvHandle converter("UTF-16LE", name);
  std::array<std::optional<char16_t>, 256> table;
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = converter.Convert(static_cast<std::uint8_t>(byte));
  return table;
}

}  // namespace korvane::platform
