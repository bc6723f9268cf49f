/*
 * Puts UTF-16 text on the Windows clipboard and reads it back. SetText fills a movable global
 * block, opens the clipboard with a hidden message-only owner window, empties it and hands the
 * block over. Text opens the clipboard, copies the CF_UNICODETEXT data out under a lock and closes
 * it again. Every failure is logged, and its reason is left in the caller's error string.
 */
#include "platform/win32/win32_clipboard.hpp"

#include <windows.h>

#include <cstring>
#include <utility>

#include "platform/common/log.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// A hidden message-only window, made and destroyed on the calling thread.
// Emptied while opened without one, the clipboard has no owner, and
// SetClipboardData may then fail.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnerWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_;
};

// Logs the reason, stores it for the caller and returns false, so each failing path ends in a
// single return.
bool Fail(std::string& error, std::string reason) {
  Log(LogLevel::kError, "clipboard: " + reason);
  error = std::move(reason);
  return false;
}

// Another program may hold the clipboard for a moment; it is tried a few
// times before we give up.
bool OpenClipboardPatiently(std::string& error, HWND owner = nullptr) {
  // Ten tries 20 ms apart: about 200 ms at most before giving up.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (::OpenClipboard(owner)) return true;
    Sleep(20);
  }
  error = "the clipboard is held by another program: " + WindowsErrorText(GetLastError());
  return false;
}

class Win32Clipboard final : public Clipboard {
 public:
  bool SetText(std::u16string_view text, std::string& error) override {
    // Room for the text and a terminating zero: 5 code units take 12 bytes, as wchar_t has two
    // bytes on Windows.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return Fail(error, "GlobalAlloc: " + WindowsErrorText(GetLastError()));
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    if (target == nullptr) {
      const DWORD cause = GetLastError();
      // The block was never handed over, so it is still ours to free.
      GlobalFree(memory);
      return Fail(error, "GlobalLock: " + WindowsErrorText(cause));
    }
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    // The window is made after the block is filled and is destroyed on return, after
    // CloseClipboard has run.
    const OwnerWindow owner;
    if (owner.get() == nullptr) {
      const DWORD cause = GetLastError();
      GlobalFree(memory);
      return Fail(error, "no window to own the clipboard: " + WindowsErrorText(cause));
    }
    if (!OpenClipboardPatiently(error, owner.get())) {
      GlobalFree(memory);
      return Fail(error, error);
    }
    if (!EmptyClipboard()) {
      const DWORD cause = GetLastError();
      CloseClipboard();
      GlobalFree(memory);
      return Fail(error, "EmptyClipboard: " + WindowsErrorText(cause));
    }
    // The system owns the memory once it holds it.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
      const DWORD cause = GetLastError();
      CloseClipboard();
      // The system refused the block, so it stays with this code and is freed here.
      GlobalFree(memory);
      return Fail(error, "SetClipboardData: " + WindowsErrorText(cause));
    }
    CloseClipboard();
    return true;
  }

  std::optional<std::u16string> Text(std::string& error) override {
    if (!OpenClipboardPatiently(error)) return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
      if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data)); units != nullptr) {
        // The text is copied while the block is locked, because the handle belongs to the
        // clipboard and is not valid after CloseClipboard.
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

// Nothing is opened here; each SetText or Text call opens and closes the clipboard itself.
std::unique_ptr<Clipboard> OpenWin32Clipboard(std::string&) {
  return std::make_unique<Win32Clipboard>();
}

}  // namespace korvane::platform
