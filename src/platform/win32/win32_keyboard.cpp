#include "platform/win32/win32_keyboard.hpp"

#include <windows.h>

#include <chrono>
#include <map>

#include "platform/common/log.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

class Win32Keyboard final : public KeyboardSink {
 public:
  explicit Win32Keyboard(const StopSignal* stop) : stop_(stop) {}
  ~Win32Keyboard() override { ReleaseHeld(); }

  void EndRun() override { ReleaseHeld(); }

  void KeyDown(std::uint16_t vk, bool extended) override { SendKey(vk, extended, false); }
  void KeyUp(std::uint16_t vk, bool extended) override { SendKey(vk, extended, true); }

  void Unicode(char16_t unit, bool up) override {
    if (Stopped() && !up) return;  // a unit already down still comes up
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wScan = unit;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
    Send(input);
  }

  void WinKey(bool up) override {
    if (Stopped() && !up) return;  // a key already down still comes up
    keybd_event(VK_LWIN, 0, KEYEVENTF_EXTENDEDKEY | (up ? KEYEVENTF_KEYUP : 0), 0);
    winKeyDown_ = !up;
  }

  void Pause(std::int32_t milliseconds) override {
    if (milliseconds <= 0) return;
    if (stop_ != nullptr) {
      stop_->WaitFor(std::chrono::milliseconds(milliseconds));
    } else {
      Sleep(static_cast<DWORD>(milliseconds));
    }
  }

  bool Stopped() const override { return stop_ != nullptr && stop_->Requested(); }

 private:
  // Keys the script pressed and never let go would stay down in the
  // user's session after the run, a stopped one above all.
  void ReleaseHeld() {
    while (!pressed_.empty()) {
      const auto [vk, extended] = *pressed_.begin();
      SendKey(vk, extended, true);
    }
    if (winKeyDown_) WinKey(true);
  }

  void SendKey(std::uint16_t vk, bool extended, bool up) {
    if (Stopped() && !up) return;  // keys already down still come up
    if (up) {
      pressed_.erase(vk);
    } else {
      pressed_[vk] = extended;
    }
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    Send(input);
  }

  void Send(INPUT& input) {
    if (SendInput(1, &input, sizeof input) != 1 && !failureLogged_) {
      // Blocked by a window of higher integrity, or no desktop: said once.
      failureLogged_ = true;
      Log(LogLevel::kError, "SendInput: " + WindowsErrorText(GetLastError()));
    }
  }

  const StopSignal* stop_;
  std::map<std::uint16_t, bool> pressed_;  // virtual keys held down, and whether extended
  bool winKeyDown_ = false;
  bool failureLogged_ = false;
};

}  // namespace

std::unique_ptr<KeyboardSink> OpenWin32Keyboard(const StopSignal* stop) {
  return std::make_unique<Win32Keyboard>(stop);
}

}  // namespace korvane::platform
