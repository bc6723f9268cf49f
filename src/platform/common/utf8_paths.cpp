#include "platform/common/utf8_paths.hpp"

#include "platform/common/text.hpp"

namespace korvane::platform {
namespace {

// A path's native string is bytes (char) or UTF-16 units (wchar_t on
// Windows); only the branch of this system's kind is compiled.
template <typename Unit>
std::basic_string<Unit> NativeOfUtf8(std::string_view utf8) {
  if constexpr (sizeof(Unit) == 1) {
    return std::basic_string<Unit>(utf8.begin(), utf8.end());
  } else {
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    return std::basic_string<Unit>(utf16.begin(), utf16.end());
  }
}

template <typename Unit>
std::string Utf8OfNative(const std::basic_string<Unit>& native) {
  if constexpr (sizeof(Unit) == 1) {
    return std::string(native.begin(), native.end());
  } else {
    return Utf16ToUtf8(std::u16string(native.begin(), native.end()));
  }
}

}  // namespace

std::filesystem::path PathOfUtf8(std::string_view utf8) {
  return std::filesystem::path(NativeOfUtf8<std::filesystem::path::value_type>(utf8));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
  return Utf8OfNative(path.native());
}

}  // namespace korvane::platform
