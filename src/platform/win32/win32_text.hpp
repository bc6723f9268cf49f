// Conversions between our text and the Windows API's: UTF-8 and UTF-16
// strings to wide strings and back, and the text of a Windows error code.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace korvane::platform {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);
std::wstring WideFromUtf16(std::u16string_view text);
std::u16string Utf16FromWide(std::wstring_view wide);

// "The system cannot find the file specified." for a GetLastError() code.
std::string WindowsErrorText(DWORD error);

}  // namespace korvane::platform
