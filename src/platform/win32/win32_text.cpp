#include "platform/win32/win32_text.hpp"

#include "platform/common/text.hpp"

namespace korvane::platform {

// wchar_t is a UTF-16 unit on Windows, so the conversions are copies.
std::wstring WideFromUtf16(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string Utf16FromWide(std::wstring_view wide) {
  return std::u16string(wide.begin(), wide.end());
}

std::wstring WideFromUtf8(std::string_view utf8) {
  return WideFromUtf16(Utf8ToUtf16(utf8));
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf16ToUtf8(Utf16FromWide(wide));
}

std::string WindowsErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length != 0 ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  if (message.empty()) return "error " + std::to_string(error);
  return Utf8FromWide(message);
}

}  // namespace korvane::platform
