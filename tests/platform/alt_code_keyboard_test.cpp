/*
 * Checks the keyboard wrapper that turns Alt held with numeric-pad digits into one character and
 * passes every other event to the keyboard it owns. Send turns a short event string into calls on
 * the wrapper. The wrapper forwards them, composed or not, to a recording keyboard, and Describe
 * turns that recording back into text to compare. Each case builds a fresh wrapper and sends its
 * events between BeginRun and EndRun.
 */
#include "platform/common/alt_code_keyboard.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"

namespace korvane::platform {
namespace {

// Events in short form: "+12" / "-12" a virtual key down / up (hex),
// "N5" numeric-pad 5 down and up, "'x'" a character down and up, "w10" a
// pause, "W+" / "W-" the Windows key.
void Send(KeyboardSink& keyboard, const std::string& events) {
  std::istringstream in(events);
  std::string event;
  while (in >> event) {
    const std::string rest = event.substr(1);
    switch (event[0]) {
      case '+':
      case '-':
        if (event == "W+" || event == "W-") break;
        if (event[0] == '+') {
          // The digits are hexadecimal, so "+12" is virtual key 0x12 down.
          keyboard.KeyDown(static_cast<std::uint16_t>(std::stoi(rest, nullptr, 16)), false);
        } else {
          keyboard.KeyUp(static_cast<std::uint16_t>(std::stoi(rest, nullptr, 16)), false);
        }
        break;
      case 'N': {
        // "N5" is vk::kNumpad0 + 5, sent down and then up.
        const auto key = static_cast<std::uint16_t>(vk::kNumpad0 + std::stoi(rest));
        keyboard.KeyDown(key, false);
        keyboard.KeyUp(key, false);
        break;
      }
      case '\'':
        // The text between the quotes is converted to UTF-16, and each unit is sent down and then
        // up.
        for (char16_t unit : Utf8ToUtf16(event.substr(1, event.size() - 2))) {
          keyboard.Unicode(unit, false);
          keyboard.Unicode(unit, true);
        }
        break;
      case 'w':
        keyboard.Pause(std::stoi(rest));
        break;
      case 'W':
        // "W-" releases the Windows key; any other letter after W presses it.
        keyboard.WinKey(event[1] == '-');
        break;
      default:
        // FAIL returns from Send, so no later events are sent.
        FAIL() << "bad event " << event;
    }
  }
}

std::string Describe(const std::vector<RecordedEvent>& events) {
  std::ostringstream out;
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0) out << ' ';
    if (const auto* key = std::get_if<KeyEvent>(&events[i])) {
      char text[8];
      std::snprintf(text, sizeof text, "%c%02X", key->up ? '-' : '+', key->vk);
      out << text;
    } else if (const auto* unit = std::get_if<UnicodeEvent>(&events[i])) {
      // A character down shows as the character in quotes and its up as a bare ^, so a whole
      // character reads "'x' ^".
      out << (unit->up ? "^" : "'" + Utf16ToUtf8(std::u16string(1, unit->unit)) + "'");
    } else if (const auto* win = std::get_if<WinKeyEvent>(&events[i])) {
      out << (win->up ? "W-" : "W+");
    } else {
      out << 'w' << std::get<PauseEvent>(events[i]).milliseconds;
    }
  }
  return out.str();
}

TEST(AltCodeKeyboard, ComposesAltCodesAndPassesEverythingElse) {
  struct Case {
    const char* what;
    std::string sent, received;
  };
  // Alt down with pad digits 0216 and Alt up gives one 'Ø' down and up, and Alt itself is never
  // passed on. Codes wrap, so 321 gives 65, 'A'. Without a finished code, Alt and the digits pass
  // through as keys, with pad 1 received as 0x61.
  const Case cases[] = {
      {"the six characters of the key player", "+12 N0 N2 N1 N6 -12", "'Ø' ^"},
      {"", "+12 N0 N2 N4 N8 -12", "'ø' ^"},
      {"", "+12 N0 N1 N9 N8 -12", "'Æ' ^"},
      {"", "+12 N0 N2 N3 N0 -12", "'æ' ^"},
      {"", "+12 N0 N1 N9 N7 -12", "'Å' ^"},
      {"", "+12 N0 N2 N2 N9 -12", "'å' ^"},
      {"a leading 0: Windows-1252", "+12 N0 N1 N2 N8 -12", "'€' ^"},
      {"no leading 0: code page 437", "+12 N1 N2 N8 -12", "'Ç' ^"},
      {"codes wrap at 256", "+12 N3 N2 N1 -12", "'A' ^"},
      {"pauses keep their place", "+12 w10 N6 w10 N5 w10 -12", "w10 w10 w10 'A' ^"},
      {"a lone tap of Alt", "+12 w10 -12", "w10 +12 -12"},
      {"Alt as the modifier of a key", "+12 +46 -46 -12", "+12 +46 -46 -12"},
      {"Alt as the modifier of a character", "+12 'x' -12", "+12 'x' ^ -12"},
      {"Alt as the modifier of the Windows key", "+12 W+ W- -12", "+12 W+ W- -12"},
      {"digits before another key are no code", "+12 N1 +46 -46 -12", "+12 +46 -46 -12"},
      {"digits after Alt was used are keys", "+12 +46 -46 N1 -12", "+12 +46 -46 +61 -61 -12"},
      {"a release of Alt alone", "-12", "-12"},
      {"digits without Alt", "N1 N2", "+61 -61 +62 -62"},
      {"Alt left down at the end of the run", "+12", "+12"},
      {"Alt with digits left down at the end", "+12 N6 N5", "+12"},
      {"another modifier released while Alt waits", "+11 +12 -11 -12", "+11 +12 -11 -12"},
  };
  for (const Case& c : cases) {
    // The wrapper takes ownership of the recorder, so a reference is kept to read its events
    // afterwards.
    auto recording = std::make_unique<RecordingKeyboard>();
    RecordingKeyboard& received = *recording;
    AltCodeKeyboard keyboard(std::move(recording));
    keyboard.BeginRun();
    Send(keyboard, c.sent);
    // When Alt is still down at EndRun, only the Alt press is passed on and the pending digits are
    // dropped.
    keyboard.EndRun();
    EXPECT_EQ(Describe(received.events), c.received) << c.what << ": " << c.sent;
  }
}

}  // namespace
}  // namespace korvane::platform
