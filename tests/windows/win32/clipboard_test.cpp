// The Windows clipboard backend: text set through it is what the clipboard
// then holds, read back through it and through the plain Win32 calls.
#include "platform/common/clipboard.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

namespace korvane::platform {
namespace {

std::optional<std::wstring> ClipboardTextOfWin32() {
  if (!::OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(Win32Clipboard, TextSetIsTheClipboardsTextWhateverItHeldBefore) {
  std::string error;
  const std::unique_ptr<Clipboard> clipboard = OpenClipboard(error);
  ASSERT_NE(clipboard, nullptr) << error;
  for (const std::u16string text : {u"P<UTOERIKSSON<<ANNA", u"Утопия \U0001F600", u""}) {
    ASSERT_TRUE(clipboard->SetText(text, error)) << error;
    const std::optional<std::u16string> back = clipboard->Text(error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, text);
    const std::optional<std::wstring> plain = ClipboardTextOfWin32();
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, std::wstring(text.begin(), text.end()));
  }
}

}  // namespace
}  // namespace korvane::platform
