// The key-script player on any script: tokenized, repetitions expanded,
// window sections chosen by the title of the window in front, and played
// into a keyboard that only records.
//
// Input: NUL-separated fields in UTF-8: the title of the window in front,
// then the script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "fuzz_input.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const auto fields = fuzz::SplitFields(fuzz::Bytes(data, size), 2);
  const std::u16string script = platform::Utf8ToUtf16(fields[1]);

  Tokenize(script);
  ExpandRepeats(script, RepeatableTokens());

  platform::RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(platform::Utf8ToUtf16(fields[0]));
  KeyScriptPlayer player(keyboard, window);
  player.m_script = script;
  player.Run();

  // A pause is never negative nor longer than the longest the language allows.
  for (const platform::RecordedEvent& event : keyboard.events) {
    if (const auto* pause = std::get_if<platform::PauseEvent>(&event)) {
      if (pause->milliseconds < 0 || pause->milliseconds > kMaxWaitMilliseconds) std::abort();
    }
  }
  return 0;
}
