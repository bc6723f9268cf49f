/*
 * Turns a key script into keyboard events. ExpandRepeats rewrites repetition forms such as "{TAB
 * 3}" into repeated tokens, Tokenize splits the result into brace tokens and single characters,
 * and KeyScriptPlayer::Run hands each token to ExecuteToken, which sends it to the sink. Two
 * static tables, built on first use, drive both directions: PressTokens maps a token to one key
 * with its extended flag, and ModifierTokens maps CTRL, ALT and SHIFT to keys held across tokens.
 * m_sectionActive is set in Run and changed by window-section tokens, and it decides whether key
 * and character tokens are sent; "{WAIT n}" pauses are taken in every section. KeyTokenNames and
 * KeyEventToken read the same tables to name tokens.
 */
#include "output/key_script_player.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

namespace vk = platform::vk;

// One key stroke: the virtual key, and whether it is sent as an extended key.
struct KeyPress {
  std::uint16_t vk;
  bool extended;
};

using PressTable = std::map<std::u16string, KeyPress, std::less<>>;

// Each key here is exactly the text Tokenize yields for it, so a lookup is a plain match. The bare
// " " entry lets a literal space character hit the table as well.
PressTable MakePressTable() {
  PressTable table{
      {u"{ENTER}", {vk::kReturn, false}}, {u"{TAB}", {vk::kTab, false}},
      {u"{SPACE}", {vk::kSpace, false}},  {u"{BS}", {vk::kBack, false}},
      {u"{LEFT}", {vk::kLeft, true}},     {u"{RIGHT}", {vk::kRight, true}},
      {u"{UP}", {vk::kUp, true}},         {u"{DOWN}", {vk::kDown, true}},
      {u"{INSERT}", {vk::kInsert, true}}, {u"{DELETE}", {vk::kDelete, true}},
      {u"{PGUP}", {vk::kPrior, true}},    {u"{PGDOWN}", {vk::kNext, true}},
      {u"{HOME}", {vk::kHome, true}},     {u"{END}", {vk::kEnd, true}},
      {u" ", {vk::kSpace, false}},
  };
  // Function keys come from consecutive codes: i = 0 gives "{F1}" with kF1, and i = 11 gives
  // "{F12}" with kF1 + 11.
  for (int i = 0; i < 12; ++i) {
    const std::string name = "{F" + std::to_string(i + 1) + "}";
    table.emplace(std::u16string(name.begin(), name.end()),
                  KeyPress{static_cast<std::uint16_t>(vk::kF1 + i), false});
  }
  // For each digit d, "{NUM_d}" presses the numeric-pad key kNumpad0 + d. "{d}" presses the key
  // whose code is the digit character itself, so "{7}" sends code u'7'.
  for (char16_t d = u'0'; d <= u'9'; ++d) {
    table.emplace(std::u16string(u"{NUM_") + d + u"}",
                  KeyPress{static_cast<std::uint16_t>(vk::kNumpad0 + (d - u'0')), false});
    table.emplace(std::u16string(u"{") + d + u"}", KeyPress{d, false});
  }
  // Letters also use their upper-case character as the key code: "{Q}" sends u'Q'.
  for (char16_t c = u'A'; c <= u'Z'; ++c)
    table.emplace(std::u16string(u"{") + c + u"}", KeyPress{c, false});
  return table;
}

// Tokens that press and release one key.
const PressTable& PressTokens() {
  // The table is built once; initialisation of a function-local static is thread-safe in C++11 and
  // later.
  static const PressTable table = MakePressTable();
  return table;
}

// Modifiers held down by one token and released by another.
const std::map<std::u16string_view, std::uint16_t>& ModifierTokens() {
  static const std::map<std::u16string_view, std::uint16_t> table{
      {u"CTRL", vk::kControl}, {u"ALT", vk::kMenu}, {u"SHIFT", vk::kShift}};
  return table;
}

// Written without braces, like the ModifierTokens keys, because ExecuteToken compares it with the
// name stripped of its braces.
constexpr std::u16string_view kWinKey = u"WIN_KEY";

// ExpandRepeats works through the tokens in this order. Release tokens take repetition forms too:
// "{/CTRL 2}".
constexpr std::array<std::u16string_view, 22> kRepeatable{
    u"{ENTER}", u"{TAB}",   u"{SPACE}",   u"{CTRL}",    u"{/CTRL}", u"{ALT}",
    u"{/ALT}",  u"{SHIFT}", u"{/SHIFT}",  u"{BS}",      u"{LEFT}",  u"{RIGHT}",
    u"{UP}",    u"{DOWN}",  u"{INSERT}",  u"{DELETE}",  u"{PGUP}",  u"{PGDOWN}",
    u"{HOME}",  u"{END}",   u"{WIN_KEY}", u"{/WIN_KEY}"};

// Characters entered as Alt plus their Windows-1252 code on the numeric pad.
std::u16string_view AltCodeDigits(char16_t c) {
  // Only these six letters are rewritten; every other character stays a single token of its own.
  switch (c) {
    case u'Ø':
      return u"0216";
    case u'ø':
      return u"0248";
    case u'Æ':
      return u"0198";
    case u'æ':
      return u"0230";
    case u'Å':
      return u"0197";
    case u'å':
      return u"0229";
    default:
      return {};
  }
}

// The text between `open` and a later `close` in the token, if both occur.
bool Between(std::u16string_view token, std::u16string_view open, std::u16string_view close,
             std::u16string_view& inside) {
  // `close` is searched for only after the end of `open`, so for "{#a#}" the "#" of "{#" cannot
  // also start "#}", and `inside` is "a".
  const size_t start = token.find(open);
  if (start == std::u16string_view::npos) return false;
  const size_t end = token.find(close, start + open.size());
  if (end == std::u16string_view::npos) return false;
  inside = token.substr(start + open.size(), end - start - open.size());
  return true;
}

// One token's repetition forms, expanded in a single pass from the left:
// `done` holds the finished text, `rest` what is still to read. A form
// always stands first in done + rest; done holds none of its own, and an
// expansion ("{TAB}{TAB}") cannot form one with what surrounds it. Only a
// count of 0 joins the text on either side, which may then form a new
// opening across the join ("{TA" + "B 2}"), so the end of `done` is checked
// against the start of `rest` before searching on.
std::u16string ExpandRepeatsOf(std::u16string_view text, std::u16string_view token) {
  // For "{TAB}" the opening is "{TAB ". With "x{TAB 2}y", the first pass finds start 1 and close 7
  // with count 2, so `done` becomes "x{TAB}{TAB}" and `rest` becomes "y". The next pass finds
  // nothing and stops.
  const std::u16string prefix = RepetitionOpening(token);
  std::u16string done;
  done.reserve(text.size());
  std::u16string_view rest = text;
  for (;;) {
    // The longest tail of `done` that opens a form completed by `rest`.
    size_t fromDone = 0;
    // k runs downward from one less than the opening's length, so the first hit is the longest
    // tail of `done`.
    for (size_t k = std::min(prefix.size() - 1, done.size()); k > 0; --k) {
      if (std::u16string_view(done).ends_with(std::u16string_view(prefix).substr(0, k)) &&
          rest.starts_with(std::u16string_view(prefix).substr(k))) {
        fromDone = k;
        break;
      }
    }
    size_t start = 0;  // in `rest`, where the form's own text starts
    // With no tail carried over, the form must begin inside `rest`; with a tail, it begins at the
    // start of `rest` and start stays 0.
    if (fromDone == 0) {
      start = rest.find(prefix);
      if (start == std::u16string_view::npos) break;
    }
    // An opening with no "}" after it ends the expansion, and the rest of the text is kept as
    // written.
    const size_t close = rest.find(u'}', start);
    if (close == std::u16string_view::npos) break;
    // Digits are read from the whole form up to "}". "{TAB 12" gives 12, "{TAB 5000" is cut to
    // kMaxRepeatCount (1000), and "{TAB x" gives 0.
    const std::int32_t count =
        std::min(ReadDigits(rest.substr(start, close - start)), kMaxRepeatCount);
    // The tail of `done` that belongs to this form is dropped before the text ahead of the form
    // and the copies are appended.
    done.resize(done.size() - fromDone);
    done.append(rest.substr(0, start));
    for (std::int32_t i = 0; i < count; ++i)
      done.append(token);
    rest.remove_prefix(close + 1);
  }
  done.append(rest);
  return done;
}

}  // namespace

// A view of the static array, valid for the whole run of the program.
std::span<const std::u16string_view> RepeatableTokens() {
  return kRepeatable;
}

// Drops the closing brace and adds a space; the token must not be empty, because size() - 1 would
// wrap.
std::u16string RepetitionOpening(std::u16string_view token) {
  return std::u16string(token.substr(0, token.size() - 1)) + u" ";
}

std::vector<std::u16string> KeyTokenNames() {
  std::vector<std::u16string> names;
  // Only brace tokens are listed, so the bare " " entry is left out. They come in the map's sorted
  // order, then the ALT, CTRL and SHIFT pairs in that map's order, then the WIN_KEY pair.
  for (const auto& [token, press] : PressTokens()) {
    if (token.starts_with(u'{')) names.push_back(token);
  }
  const auto holdAndRelease = [&names](std::u16string_view name) {
    names.push_back(u"{" + std::u16string(name) + u"}");
    names.push_back(u"{/" + std::u16string(name) + u"}");
  };
  for (const auto& [name, vk] : ModifierTokens())
    holdAndRelease(name);
  holdAndRelease(kWinKey);
  return names;
}

// Modifiers are checked first and answer both press and release; every other key has a token only
// for its press.
std::u16string KeyEventToken(std::uint16_t vk, bool extended, bool up) {
  for (const auto& [name, modifier] : ModifierTokens()) {
    if (modifier == vk) return (up ? u"{/" : u"{") + std::u16string(name) + u"}";
  }
  if (up) return {};
  for (const auto& [token, press] : PressTokens()) {
    // The extended flag must match as well. Skipping the bare " " entry makes a Space press name
    // "{SPACE}".
    if (press.vk == vk && press.extended == extended && token.starts_with(u'{')) return token;
  }
  return {};
}

// For "{WAIT 1 500}" the digits 1, 5, 0 and 0 give 1500.
std::int32_t ReadDigits(std::u16string_view text) {
  std::int64_t value = 0;
  for (char16_t c : platform::TrimBlanks(text)) {
    if (c < u'0' || c > u'9') continue;
    // The value is clamped at each step, so a long run of digits stays at 2147483647 and value *
    // 10 cannot overflow the 64-bit accumulator.
    value =
        std::min<std::int64_t>(value * 10 + (c - u'0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(value);
}

std::u16string ExpandRepeats(std::u16string_view text,
                             std::span<const std::u16string_view> tokens) {
  // Each token is expanded over the result left by the tokens before it, in the order of `tokens`.
  std::u16string out(text);
  for (std::u16string_view token : tokens) {
    // Most scripts repeat few tokens, if any: the others cost a search.
    if (out.find(RepetitionOpening(token)) != std::u16string::npos)
      out = ExpandRepeatsOf(out, token);
  }
  return out;
}

std::vector<std::u16string> Tokenize(std::u16string_view text) {
  std::vector<std::u16string> tokens;
  // Each character outside braces becomes one token. The six letters of AltCodeDigits instead
  // become Alt held around four numeric-pad digits: "ø" gives {ALT}, {NUM_0}, {NUM_2}, {NUM_4},
  // {NUM_8}, {/ALT}.
  const auto addText = [&tokens](std::u16string_view segment) {
    for (char16_t c : segment) {
      const std::u16string_view digits = AltCodeDigits(c);
      if (digits.empty()) {
        tokens.emplace_back(1, c);
        continue;
      }
      tokens.emplace_back(u"{ALT}");
      for (char16_t d : digits)
        tokens.push_back(std::u16string(u"{NUM_") + d + u"}");
      tokens.emplace_back(u"{/ALT}");
    }
  };
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find(u'{', pos);
    // With no further "{", the whole remainder is text; a substr count of npos reaches to the end.
    addText(text.substr(pos, open == std::u16string_view::npos ? open : open - pos));
    if (open == std::u16string_view::npos) break;
    const size_t close = text.find(u'}', open + 1);
    // An unclosed "{" takes the rest of the text as one token: "ab{TAB" gives 'a', 'b' and "{TAB",
    // which matches nothing in ExecuteToken and so does nothing.
    const size_t end = close == std::u16string_view::npos ? text.size() : close + 1;
    // Upper-casing happens only after repetition forms were expanded, which is why those forms are
    // case-sensitive while "{tab}" still matches "{TAB}".
    tokens.push_back(platform::AsciiUpper(text.substr(open, end - open)));
    pos = end;
  }
  return tokens;
}

// Back to an empty script, a key delay of 10 ms and typing enabled; the constructor calls this.
void KeyScriptPlayer::Reset() {
  m_script.clear();
  m_keyDelay = 10;
  m_sectionActive = true;
}

std::u16string KeyScriptPlayer::UpperForegroundTitle() {
  // Only the first 511 characters of the title are used. They are upper-cased like the section
  // names, so a match ignores ASCII case.
  return platform::AsciiUpper(window_->Title().substr(0, 511));
}

void KeyScriptPlayer::Run() {
  m_sectionActive = true;
  const std::vector<std::u16string> tokens = Tokenize(ExpandRepeats(m_script, kRepeatable));

  // Text before the first section marker is typed only when no named
  // section is meant for the window in front.
  std::vector<std::u16string> sectionNames;
  for (const std::u16string& token : tokens) {
    std::u16string_view name;
    if (Between(token, kWindowSectionOpen, kWindowSectionClose, name)) {
      sectionNames.push_back(platform::AsciiUpper(name));
    }
  }
  if (!sectionNames.empty()) {
    const std::u16string title = UpperForegroundTitle();
    // With sections "NOTEPAD" and "EXCEL" and the title "UNTITLED - NOTEPAD", typing starts
    // disabled until a marker turns it on.
    m_sectionActive = std::none_of(sectionNames.begin(), sectionNames.end(), [&](const auto& name) {
      return title.find(name) != std::u16string::npos;
    });
  }

  // An empty script still has its section state set, but it sends no BeginRun/EndRun pair.
  if (tokens.empty()) return;
  sink_->BeginRun();
  for (const std::u16string& token : tokens) {
    // Stopped is checked before each token, so a stop ends the run between tokens and EndRun is
    // still called.
    if (sink_->Stopped()) break;
    ExecuteToken(token);
  }
  sink_->EndRun();
}

// Every pressed key is held for m_keyDelay before it is released.
void KeyScriptPlayer::PressKey(std::uint16_t vk, bool extended) {
  sink_->KeyDown(vk, extended);
  sink_->Pause(m_keyDelay);
  sink_->KeyUp(vk, extended);
}

void KeyScriptPlayer::ExecuteToken(const std::u16string& token) {
  const auto& presses = PressTokens();
  // Table hits are handled first, including the single-character " " token, which becomes a Space
  // key press rather than a Unicode character.
  if (const auto press = presses.find(token); press != presses.end()) {
    if (m_sectionActive) PressKey(press->second.vk, press->second.extended);
    return;
  }
  if (token.size() > 2 && token.front() == u'{' && token.back() == u'}') {
    const bool release = token[1] == u'/';
    // For "{/SHIFT}", release is true and the name is substr(2, 8 - 3 = 5), which is "SHIFT".
    const std::u16string_view name =
        std::u16string_view(token).substr(release ? 2 : 1, token.size() - (release ? 3 : 2));
    if (const auto modifier = ModifierTokens().find(name); modifier != ModifierTokens().end()) {
      if (!m_sectionActive) return;
      if (release) {
        // The delay comes before a release and after a hold, so a key typed between "{CTRL}" and
        // "{/CTRL}" is spaced apart from both modifier events.
        sink_->Pause(m_keyDelay);
        sink_->KeyUp(modifier->second, false);
      } else {
        sink_->KeyDown(modifier->second, false);
        sink_->Pause(m_keyDelay);
      }
      return;
    }
    if (name == kWinKey) {
      if (!m_sectionActive) return;
      if (release) {
        sink_->Pause(m_keyDelay);
        // WinKey is called with true for the release, just as Unicode is below.
        sink_->WinKey(true);
      } else {
        sink_->WinKey(false);
        sink_->Pause(m_keyDelay);
      }
      return;
    }
  }
  // Any other single character is sent as a Unicode key down and then up; the second argument
  // marks the release.
  if (token.size() == 1) {
    if (m_sectionActive) {
      sink_->Unicode(token[0], false);
      sink_->Pause(m_keyDelay);
      sink_->Unicode(token[0], true);
    }
    return;
  }
  std::u16string_view inside;
  // The pause is taken even outside an active section; "{WAIT 90000}" waits kMaxWaitMilliseconds,
  // which is 60000.
  if (Between(token, kWaitOpening, u"}", inside)) {
    sink_->Pause(std::min(ReadDigits(inside), kMaxWaitMilliseconds));
  }
  // Each marker checks the front window again, so a script can switch windows partway through. A
  // brace token that matches nothing falls through and does nothing.
  if (Between(token, kWindowSectionOpen, kWindowSectionClose, inside)) {
    m_sectionActive =
        UpperForegroundTitle().find(platform::AsciiUpper(inside)) != std::u16string::npos;
  }
}

}  // namespace korvane
