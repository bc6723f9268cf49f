// Types a key script into the window that has the focus: characters as
// characters, brace tokens ("{TAB}", "{WAIT 500}", "{CTRL}" ... "{/CTRL}")
// as keys, pauses and modifier changes, and window sections ("{#name#}")
// only for the window in front whose title holds the name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/foreground_window.hpp"
#include "platform/common/keyboard_sink.hpp"

namespace korvane {

// Upper bounds the script language leaves open: a repetition count and a
// pause beyond these are taken as these.
inline constexpr std::int32_t kMaxRepeatCount = 1000;
inline constexpr std::int32_t kMaxWaitMilliseconds = 60'000;

// The tokens whose repetition form ("{TAB 3}") the player expands, in order.
std::span<const std::u16string_view> RepeatableTokens();

// What opens the repetition form of a token: "{TAB " for "{TAB}".
std::u16string RepetitionOpening(std::u16string_view token);

// Every brace token the player acts on by its name, in upper case: the keys
// it presses ("{TAB}", "{F1}", "{A}"), the modifiers it holds and releases
// ("{CTRL}", "{/CTRL}", "{WIN_KEY}", "{/WIN_KEY}").
std::vector<std::u16string> KeyTokenNames();

// The token that sends a key event as its first event: "{TAB}" for Tab
// pressed, "{CTRL}" and "{/CTRL}" for Control held and released; empty for
// any other key event (the release that ends a key press, a key no token
// names).
std::u16string KeyEventToken(std::uint16_t vk, bool extended, bool up);

// "{WAIT 500}" pauses; "{#Notepad#}" starts a window section.
inline constexpr std::u16string_view kWaitOpening = u"{WAIT ";
inline constexpr std::u16string_view kWindowSectionOpen = u"{#";
inline constexpr std::u16string_view kWindowSectionClose = u"#}";

// Digits of the text after trimming blanks, in order, as one number;
// other characters are skipped. Saturates instead of overflowing.
std::int32_t ReadDigits(std::u16string_view text);

// Replaces every repetition form of the listed tokens by the token written
// that many times (case-sensitive: "{tab 3}" is no repetition form).
std::u16string ExpandRepeats(std::u16string_view text, std::span<const std::u16string_view> tokens);

// Brace tokens (upper-cased, an unclosed one running to the end) and single
// characters; the characters typed through Alt and the numeric pad become
// the tokens of their sequence.
std::vector<std::u16string> Tokenize(std::u16string_view text);

class KeyScriptPlayer {
 public:
  // Keys go to `sink`; window sections ask `window` for the title of the
  // window in front.
  KeyScriptPlayer(platform::KeyboardSink& sink, platform::ForegroundWindow& window)
      : sink_(&sink), window_(&window) {
    Reset();
  }

  void Reset();
  void SetSink(platform::KeyboardSink& sink) { sink_ = &sink; }
  // Types m_script; returns when the last event has been sent, or early
  // when the sink is being stopped.
  void Run();

  std::u16string m_script;
  std::int32_t m_keyDelay = 10;
  bool m_sectionActive = true;

 private:
  void ExecuteToken(const std::u16string& token);
  void PressKey(std::uint16_t vk, bool extended);
  std::u16string UpperForegroundTitle();

  platform::KeyboardSink* sink_;
  platform::ForegroundWindow* window_;
};

}  // namespace korvane
