#include "platform/win32/win32_clipboard.hpp"

#include <windows.h>

#include <cstring>

#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// Another program may hold the clipboard for a moment; it is tried a few
// times before we give up.
bool OpenClipboardPatiently(std::string& error) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  error = "the clipboard is held by another program: " + WindowsErrorText(GetLastError());
  return false;
}

class Win32Clipboard final : public Clipboard {
 public:
  bool SetText(std::u16string_view text, std::string& error) override {
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
      error = "GlobalAlloc: " + WindowsErrorText(GetLastError());
      return false;
    }
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    if (!OpenClipboardPatiently(error)) {
      GlobalFree(memory);
      return false;
    }
    EmptyClipboard();
    // The system owns the memory once it holds it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!taken) {
      error = "SetClipboardData: " + WindowsErrorText(GetLastError());
      GlobalFree(memory);
    }
    CloseClipboard();
    return taken;
  }

  std::optional<std::u16string> Text(std::string& error) override {
    if (!OpenClipboardPatiently(error)) return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
        text = Utf16FromWide(units);
        GlobalUnlock(data);
      }
    }
    if (!text) error = "the clipboard holds no text";
    CloseClipboard();
    return text;
  }
};

}  // namespace

std::unique_ptr<Clipboard> OpenWin32Clipboard(std::string&) {
  return std::make_unique<Win32Clipboard>();
}

}  // namespace korvane::platform
