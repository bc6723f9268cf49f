// Where synthesized keyboard input goes: the desktop's input stream, or a
// recording. Events are those of the Windows input calls the key player was
// designed around: virtual-key events, Unicode character events, and the
// Windows-logo key through the older single-event call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace korvane::platform {

class StopSignal;

class KeyboardSink {
 public:
  virtual ~KeyboardSink() = default;

  // A run of events starts and ends; a backend may prepare the keyboard
  // for it and must put everything it changed back at the end.
  virtual void BeginRun() {}
  virtual void EndRun() {}

  virtual void KeyDown(std::uint16_t vk, bool extended) = 0;
  virtual void KeyUp(std::uint16_t vk, bool extended) = 0;
  // One UTF-16 code unit; a surrogate pair arrives as two events.
  virtual void Unicode(char16_t unit, bool up) = 0;
  virtual void WinKey(bool up) = 0;
  // A pause between events, in milliseconds.
  virtual void Pause(std::int32_t milliseconds) = 0;

  // Whether the process is being stopped: a run then ends early, and its
  // EndRun leaves the keyboard as it was before the run, no key held.
  virtual bool Stopped() const { return false; }
};

// The desktop's keyboard, for real typing; null with the reason in `error`
// when there is none. Its pauses end early, and it sends nothing more, once
// `stop` (if given) is requested.
std::unique_ptr<KeyboardSink> OpenKeyboard(std::string& error, const StopSignal* stop = nullptr);

// Virtual-key codes the player uses.
namespace vk {
inline constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10,
                               kControl = 0x11, kMenu = 0x12, kSpace = 0x20, kPrior = 0x21,
                               kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26,
                               kRight = 0x27, kDown = 0x28, kInsert = 0x2D, kDelete = 0x2E,
                               kLWin = 0x5B, kNumpad0 = 0x60, kF1 = 0x70;
}  // namespace vk

}  // namespace korvane::platform
