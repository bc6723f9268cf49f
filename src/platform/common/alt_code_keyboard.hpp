// Windows' Alt + numeric-pad codes over a keyboard that does not compose
// them itself: Alt held while numeric-pad digits are pressed, then released,
// types the character of that code (a leading 0 reads it in Windows-1252,
// none in code page 437). Alt is held back until the next event shows what
// it was meant for: a code, or a modifier, which it then becomes with its
// place in the event order kept. Everything else passes through.
#pragma once

#include <memory>
#include <string>

#include "platform/common/keyboard_sink.hpp"

namespace korvane::platform {

class AltCodeKeyboard final : public KeyboardSink {
 public:
  explicit AltCodeKeyboard(std::unique_ptr<KeyboardSink> keyboard);

  void BeginRun() override;
  void EndRun() override;
  void KeyDown(std::uint16_t vk, bool extended) override;
  void KeyUp(std::uint16_t vk, bool extended) override;
  void Unicode(char16_t unit, bool up) override;
  void WinKey(bool up) override;
  void Pause(std::int32_t milliseconds) override { keyboard_->Pause(milliseconds); }
  bool Stopped() const override { return keyboard_->Stopped(); }

 private:
  enum class Alt { kUp, kHeld, kComposing, kSent };

  // Alt held back becomes a real Alt key press.
  void SendHeldAlt();
  void TypeCode();

  std::unique_ptr<KeyboardSink> keyboard_;
  Alt alt_ = Alt::kUp;
  std::string digits_;
};

}  // namespace korvane::platform
