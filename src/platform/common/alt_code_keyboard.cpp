/*
 * Turns Alt held with numeric-pad digits into one typed character before events reach the wrapped
 * keyboard sink. An Alt press is only noted in alt_ at first. Digits pressed while it is held
 * collect in digits_, and releasing Alt types the code through TypeCode. Any other event first
 * sends the held Alt through SendHeldAlt and then passes on.
 */
#include "platform/common/alt_code_keyboard.hpp"

#include "platform/common/ansi_code_page.hpp"

namespace korvane::platform {
namespace {

bool IsNumpadDigit(std::uint16_t key) {
  return key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9;
}

}  // namespace

AltCodeKeyboard::AltCodeKeyboard(std::unique_ptr<KeyboardSink> keyboard)
    : keyboard_(std::move(keyboard)) {}

// Resets the state so that a run never starts halfway through a code.
void AltCodeKeyboard::BeginRun() {
  alt_ = Alt::kUp;
  digits_.clear();
  keyboard_->BeginRun();
}

void AltCodeKeyboard::EndRun() {
  // An Alt the script leaves down stays down, as written.
  SendHeldAlt();
  alt_ = Alt::kUp;
  keyboard_->EndRun();
}

void AltCodeKeyboard::SendHeldAlt() {
  // Only an Alt not yet forwarded is sent: kUp has no Alt down, and kSent already went out.
  if (alt_ != Alt::kHeld && alt_ != Alt::kComposing) return;
  // Digits typed so far were not a code after all; Windows drops them too.
  digits_.clear();
  alt_ = Alt::kSent;
  keyboard_->KeyDown(vk::kMenu, false);
}

void AltCodeKeyboard::TypeCode() {
  static const AnsiCodePage ansi("CP1252");
  static const AnsiCodePage oem("CP437");
  unsigned value = 0;
  for (char digit : digits_)
    value = (value * 10 + static_cast<unsigned>(digit - '0')) % 256;
  // digits_ is never empty here, because kComposing is only entered by pushing a digit; 0233
  // selects ansi with value 233.
  const AnsiCodePage& codePage = digits_.front() == '0' ? ansi : oem;
  digits_.clear();
  if (value == 0) return;  // Alt+0 types nothing
  const char16_t unit = codePage.ToUnit(static_cast<std::uint8_t>(value));
  keyboard_->Unicode(unit, false);
  keyboard_->Unicode(unit, true);
}

void AltCodeKeyboard::KeyDown(std::uint16_t key, bool extended) {
  if (key == vk::kMenu && alt_ == Alt::kUp) {
    alt_ = Alt::kHeld;
    return;
  }
  // A digit joins a code only while Alt is still held back; once Alt is sent, the digit is an
  // ordinary key.
  if (IsNumpadDigit(key) && (alt_ == Alt::kHeld || alt_ == Alt::kComposing)) {
    alt_ = Alt::kComposing;
    digits_.push_back(static_cast<char>('0' + (key - vk::kNumpad0)));
    return;
  }
  SendHeldAlt();
  keyboard_->KeyDown(key, extended);
}

void AltCodeKeyboard::KeyUp(std::uint16_t key, bool extended) {
  if (key == vk::kMenu) {
    // In a composition Alt was never forwarded, so no Alt release is sent either.
    if (alt_ == Alt::kComposing) {
      TypeCode();
    } else {
      SendHeldAlt();  // a lone tap of Alt
      keyboard_->KeyUp(vk::kMenu, extended);
    }
    alt_ = Alt::kUp;
    return;
  }
  // Releases of code digits are swallowed, as their presses were.
  if (IsNumpadDigit(key) && alt_ == Alt::kComposing) return;
  SendHeldAlt();
  keyboard_->KeyUp(key, extended);
}

void AltCodeKeyboard::Unicode(char16_t unit, bool up) {
  SendHeldAlt();
  keyboard_->Unicode(unit, up);
}

void AltCodeKeyboard::WinKey(bool up) {
  SendHeldAlt();
  keyboard_->WinKey(up);
}

}  // namespace korvane::platform
