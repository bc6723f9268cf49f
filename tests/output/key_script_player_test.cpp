#include "output/key_script_player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <sstream>

#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

using platform::RecordingKeyboard;

// Events in short form: "+0D" / "-0D" a virtual key down / up (with "e" for
// the extended flag), "'a'" a character down and up with its hold, "w10" a
// pause, "W+" / "W-" the Windows key.
std::string Describe(const std::vector<platform::RecordedEvent>& events) {
  std::ostringstream out;
  for (size_t i = 0; i < events.size(); ++i) {
    if (i > 0) out << ' ';
    const auto& event = events[i];
    if (const auto* key = std::get_if<platform::KeyEvent>(&event)) {
      char text[8];
      std::snprintf(text, sizeof text, "%c%02X%s", key->up ? '-' : '+', key->vk,
                    key->extended ? "e" : "");
      out << text;
    } else if (const auto* unit = std::get_if<platform::UnicodeEvent>(&event)) {
      // A character is down, held and up: shown once.
      if (!unit->up) out << '\'' << platform::Utf16ToUtf8(std::u16string(1, unit->unit)) << '\'';
      if (i + 2 < events.size() && !unit->up) i += 2;
    } else if (const auto* win = std::get_if<platform::WinKeyEvent>(&event)) {
      out << (win->up ? "W-" : "W+");
    } else {
      out << 'w' << std::get<platform::PauseEvent>(event).milliseconds;
    }
  }
  return out.str();
}

std::string Play(std::u16string script, std::u16string title = u"Untitled - Editor") {
  RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(std::move(title));
  KeyScriptPlayer player(keyboard, window);
  player.m_script = std::move(script);
  player.Run();
  return Describe(keyboard.events);
}

TEST(KeyScriptPlayer, TokensKeysAndCharacters) {
  struct Case {
    std::u16string script;
    std::string events;
  };
  const Case cases[] = {
      {u"", ""},
      {u"a{TAB}", "'a' +09 w10 -09"},
      {u"{enter}", "+0D w10 -0D"},  // tokens are upper-cased
      {u"{TAB 3}", "+09 w10 -09 +09 w10 -09 +09 w10 -09"},
      {u"{TAB 0}x", "'x'"},
      {u"{tab 3}x", "'x'"},  // no repetition form: the token {TAB 3} types nothing
      {u"{F1 2}x", "'x'"},
      {u"{F12}{NUM_7}{Q}{5}", "+7B w10 -7B +67 w10 -67 +51 w10 -51 +35 w10 -35"},
      {u"{LEFT}{PGDOWN}", "+25e w10 -25e +22e w10 -22e"},
      {u"a b", "'a' +20 w10 -20 'b'"},  // a space is the Space key
      {u"{HOME}+{END}{DEL}", "+24e w10 -24e '+' +23e w10 -23e"},
      {u"x}", "'x' '}'"},
      {u"x{ENTER", "'x'"},  // an unclosed brace consumes the rest
      {u"x{", "'x' '{'"},   // a lone brace at the very end is a character
      {u"{CTRL}{A}{/CTRL}", "+11 w10 +41 w10 -41 w10 -11"},
      {u"{SHIFT 2}{/SHIFT 2}", "+10 w10 +10 w10 w10 -10 w10 -10"},
      {u"{WIN_KEY}{/WIN_KEY}", "W+ w10 w10 W-"},
      {u"Ø", "+12 w10 +60 w10 -60 +62 w10 -62 +61 w10 -61 +66 w10 -66 w10 -12"},
      {u"Ив", "'И' 'в'"},
      {u"{WAIT 500}{WAIT 1a5}{WAIT}{WAIT 7", "w500 w15"},
      {u"{WAIT 99999999}", "w60000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Play(c.script), c.events) << platform::Utf16ToUtf8(c.script);
  }
  // Repetitions are capped.
  RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(u"");
  KeyScriptPlayer player(keyboard, window);
  player.m_script = u"{TAB 99999999999}";
  player.Run();
  EXPECT_EQ(keyboard.events.size(), 3u * kMaxRepeatCount);
}

TEST(KeyScriptPlayer, WindowSectionsByTheTitleInFront) {
  struct Case {
    std::u16string script, title;
    std::string events;
  };
  const Case cases[] = {
      {u"abc{#Notepad#}xyz", u"notes.txt - NOTEPAD", "'x' 'y' 'z'"},
      {u"abc{#Notepad#}xyz", u"Terminal", "'a' 'b' 'c'"},
      {u"abc{##}xyz", u"Terminal", "'x' 'y' 'z'"},
      {u"a{#Word#}b{#Excel#}c", u"Book1 - Excel", "'c'"},
      {u"{#Word#}b{WAIT 500}c", u"Terminal", "w500"},  // a pause is taken in any section
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Play(c.script, c.title), c.events) << platform::Utf16ToUtf8(c.script);
  }
}

TEST(KeyScriptPlayer, KeyDelayAndReset) {
  RecordingKeyboard keyboard;
  platform::FixedForegroundWindow window(u"");
  KeyScriptPlayer player(keyboard, window);
  player.m_keyDelay = 0;
  player.m_script = u"a";
  player.Run();
  EXPECT_EQ(Describe(keyboard.events), "'a'");
  EXPECT_EQ(std::get<platform::PauseEvent>(keyboard.events[1]).milliseconds, 0);
  player.Reset();
  EXPECT_EQ(player.m_keyDelay, 10);
  EXPECT_EQ(player.m_script, u"");
  EXPECT_TRUE(player.m_sectionActive);
}

TEST(ReadDigits, DigitsInOrderOthersSkipped) {
  EXPECT_EQ(ReadDigits(u" 1a5 "), 15);
  EXPECT_EQ(ReadDigits(u"abc"), 0);
  EXPECT_EQ(ReadDigits(u""), 0);
  EXPECT_EQ(ReadDigits(u"{TAB 3"), 3);
  EXPECT_EQ(ReadDigits(u"99999999999999"), 2147483647);
}

TEST(ExpandRepeats, OnlyTheListedTokens) {
  const std::u16string_view fileTokens[] = {u"{ENTER}", u"{TAB}"};
  EXPECT_EQ(ExpandRepeats(u"a{ENTER 2}b{TAB 1}{SPACE 2}", fileTokens),
            u"a{ENTER}{ENTER}b{TAB}{SPACE 2}");
  EXPECT_EQ(ExpandRepeats(u"{TAB 2", fileTokens), u"{TAB 2");
}

TEST(ExpandRepeats, FormsThatAnExpansionBringsTogether) {
  struct Case {
    std::u16string_view script, expanded;
  };
  const Case cases[] = {
      // A count of 0 leaves nothing, and the text on its two sides meets.
      {u"{TA{TAB 0}B 2}", u"{TAB}{TAB}"},
      {u"{T{TA{TAB 0}B 0}AB 2}x", u"{TAB}{TAB}x"},
      {u"a{TAB 0}{TAB 0}b", u"ab"},
      // Tokens are expanded one after the other: a form of a token already
      // done stays as it is, one of a later token is expanded.
      {u"{ENT{TAB 0}ER 2}", u"{ENTER 2}"},
      {u"{TA{ENTER 0}B 2}", u"{TAB}{TAB}"},
      // The form runs to the first "}", whatever stands between.
      {u"{TAB 1{TAB 2}z", u"{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}{TAB}z"},
      {u"{TAB 2 x}{TAB 1", u"{TAB}{TAB}{TAB 1"},
      // An expansion never forms a new opening with what follows it.
      {u"{TAB 1} 2}", u"{TAB} 2}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandRepeats(c.script, RepeatableTokens()), c.expanded)
        << platform::Utf16ToUtf8(c.script);
  }
  EXPECT_EQ(ExpandRepeats(u"{TAB 5000}", RepeatableTokens()).size(),
            kMaxRepeatCount * std::u16string_view(u"{TAB}").size());
}

// The expansion as written in the simplest way: each token in turn, always
// the first form left in the whole text. Slow on long scripts, but plainly
// right, so the single-pass expansion must agree with it everywhere.
std::u16string ExpandRepeatsByRescanning(std::u16string text,
                                         std::span<const std::u16string_view> tokens) {
  for (std::u16string_view token : tokens) {
    const std::u16string opening = RepetitionOpening(token);
    for (size_t start; (start = text.find(opening)) != std::u16string::npos;) {
      const size_t close = text.find(u'}', start);
      if (close == std::u16string::npos) break;
      const std::int32_t count = std::min(
          ReadDigits(std::u16string_view(text).substr(start, close - start)), kMaxRepeatCount);
      std::u16string repeated;
      for (std::int32_t i = 0; i < count; ++i)
        repeated += token;
      text.replace(start, close + 1 - start, repeated);
    }
  }
  return text;
}

TEST(ExpandRepeats, AgreesWithExpandingByRescanning) {
  // Scripts made of pieces that open, close, split and join forms.
  const std::u16string_view pieces[] = {u"{",     u"}",      u"{TAB ", u"{TAB 0}", u"{TAB 2}",
                                        u"TA",    u"B ",     u"T",     u"AB",      u"{ENT",
                                        u"ER 1}", u"{ENTER", u" ",     u"0",       u"3",
                                        u"x",     u"{/CTRL", u"{/CT",  u"RL 0}",   u"{SPACE 1}"};
  std::mt19937 random(17);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 20000; ++i) {
    std::u16string script;
    for (int n = length(random); n > 0; --n)
      script += pieces[piece(random)];
    ASSERT_EQ(ExpandRepeats(script, RepeatableTokens()),
              ExpandRepeatsByRescanning(script, RepeatableTokens()))
        << platform::Utf16ToUtf8(script);
  }
}

}  // namespace
}  // namespace korvane
