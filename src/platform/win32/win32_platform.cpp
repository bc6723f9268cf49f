// The Win32 backends of the desktop's services.
#include <windows.h>

#include "platform/common/beep.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/hot_keys.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/log.hpp"
#include "platform/common/virtual_keys.hpp"
#include "platform/win32/win32_clipboard.hpp"
#include "platform/win32/win32_keyboard.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

class Win32ForegroundWindow final : public ForegroundWindow {
 public:
  std::vector<std::u16string> Titles() override {
    std::vector<std::u16string> titles;
    for (HWND window = GetForegroundWindow(); window != nullptr;
         window = GetWindow(window, GW_CHILD)) {
      wchar_t text[512] = {};
      const int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
      titles.push_back(Utf16FromWide(std::wstring_view(text, length > 0 ? length : 0)));
    }
    return titles;
  }
};

// Beep holds the calling thread for the tone's duration; the beeper's own
// thread calls it.
class Win32Beep final : public ToneOutput {
 public:
  std::string Name() const override { return "Beep"; }
  bool Start(int frequency, int durationMs) override {
    return ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(durationMs)) != 0;
  }
  void Stop() override {}
};

}  // namespace

std::unique_ptr<KeyboardSink> OpenKeyboard(std::string&, const StopSignal* stop) {
  return OpenWin32Keyboard(stop);
}

std::unique_ptr<ForegroundWindow> OpenForegroundWindow() {
  return std::make_unique<Win32ForegroundWindow>();
}

std::unique_ptr<HotKeys> OpenHotKeys(HotKeys::PressedHandler, std::string& error) {
  // The tabs' hot keys belong to the desktop program, which this build
  // does not have.
  error = "system-wide hot keys are not part of the Windows build";
  return nullptr;
}

// Toolkits on Windows report keys by their virtual-key codes, which name
// letter keys alike in every layout: the scan code adds nothing.
ControlKey ControlKeyOfNativeKey(std::uint32_t nativeKey, std::uint32_t /*scanCode*/) {
  if (nativeKey == 0 || nativeKey > 0xFE) return {};
  const auto vk = static_cast<std::uint16_t>(nativeKey);
  const bool extended = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE ||
                        vk == VK_DIVIDE || vk == VK_NUMLOCK;
  return {vk, extended};
}

ToneOutputOptions ToneOutputOptionsFromEnvironment() {
  return {};
}

std::unique_ptr<ToneOutput> OpenToneOutput(const ToneOutputOptions&) {
  Log(LogLevel::kInfo, "beeps sound through Beep");
  return std::make_unique<Win32Beep>();
}

std::unique_ptr<Clipboard> OpenClipboard(std::string& error) {
  return OpenWin32Clipboard(error);
}

}  // namespace korvane::platform
