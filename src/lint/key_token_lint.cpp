// Brace tokens, read as the key player reads a rendered part: "{" opens a
// token that the next "}" closes, upper-cased before it is matched;
// repetition forms ("{TAB 3}") are expanded first, and only as written in
// capitals.
#include <algorithm>
#include <optional>

#include "formatter/template_vocabulary.hpp"
#include "lint/checks.hpp"
#include "lint/forward_find.hpp"
#include "lint/nearest_name.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/text.hpp"

namespace korvane::lint::detail {
namespace {

// The key tokens that are accepted, and the bare names that misspellings are guessed from.
struct KeyVocabulary {
  std::vector<std::u16string> tokens;  // "{TAB}", in upper case
  std::vector<std::u16string> names;   // "TAB", and "WAIT", for guesses
};

// Built from the player's token list plus the formatter's clear token. Each name is its token
// without its first and last character, so "{TAB}" gives "TAB". The pause name comes from the wait
// opening, with its first character cut and its blanks trimmed; that name can be guessed although
// it forms no token alone.
KeyVocabulary MakeKeyVocabulary() {
  KeyVocabulary v;
  v.tokens = KeyTokenNames();
  v.tokens.emplace_back(formatter::kClearToken);
  for (const std::u16string& token : v.tokens)
    v.names.push_back(token.substr(1, token.size() - 2));
  v.names.push_back(platform::TrimBlanks(kWaitOpening.substr(1)));
  return v;
}

const KeyVocabulary& TheKeyVocabulary() {
  // Built once, on first use, and shared by every checker after that.
  static const KeyVocabulary vocabulary = MakeKeyVocabulary();
  return vocabulary;
}

// An exact match, so callers pass the upper-cased token with its braces.
bool IsKnownToken(std::u16string_view upper) {
  const std::vector<std::u16string>& tokens = TheKeyVocabulary().tokens;
  return std::find(tokens.begin(), tokens.end(), upper) != tokens.end();
}

// Empty text is not all digits, so a count that trims to nothing is reported as no number.
bool AllDigits(std::u16string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The characters that can make a token's name.
bool IsNameCharacter(char16_t c) {
  // This set is wider than for placeholder names: "/" and "#" also count, so an unclosed token's
  // name runs over them.
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'/' || c == u'#';
}

class KeyTokenChecker {
 public:
  // text_ is cut at the part's end, so neither finder sees a "{" or "}" beyond the part.
  KeyTokenChecker(const TemplateView& view, const PartRange& range, FindingList& findings)
      : view_(view), text_(view.text().substr(0, range.end)), range_(range), findings_(findings) {}

  void Run() {
    // A "{" is closed only by a "}" that comes before any later "{". Example: in "{TAB {ENTER}"
    // the "}" is at 11 but the next "{" is at 5, so "{TAB" (0 to 4) is reported as unclosed and
    // the scan goes on at 5, where "{ENTER}" is checked whole.
    for (size_t pos = range_.begin; pos < range_.end;) {
      const size_t open = opens_.From(pos);
      if (open == std::u16string_view::npos) break;
      const size_t close = closes_.From(open + 1);
      const size_t nextOpen = opens_.From(open + 1);
      if (close == std::u16string_view::npos || nextOpen < close) {
        // A "{" that ends the script is typed as it is.
        if (open + 1 < range_.end) Unclosed(open, std::min(nextOpen, range_.end));
        // With no later "{", the rest of the part holds no tokens.
        pos = nextOpen == std::u16string_view::npos ? range_.end : nextOpen;
        continue;
      }
      Check(open, close + 1);
      pos = close + 1;
    }
  }

 private:
  // Example: "{TAB 3" with stop at 6 gives name "TAB" ending at 4. Since a count can follow that
  // name, the digits carry end to 6, count is " 3", and the suggestion is "{TAB 3}".
  void Unclosed(size_t open, size_t stop) {
    size_t end = open + 1;
    while (end < stop && IsNameCharacter(text_[end]))
      ++end;
    const std::u16string name = platform::AsciiUpper(text_.substr(open + 1, end - open - 1));
    // "{TAB 3" and "{WAIT 500" keep their count.
    if (TakesCount(name) && end + 1 < stop && text_[end] == u' ') {
      size_t digits = end + 1;
      while (digits < stop && text_[digits] >= u'0' && text_[digits] <= u'9')
        ++digits;
      if (digits > end + 1) end = digits;
    }
    const std::u16string count(text_.substr(open + 1 + name.size(), end - open - 1 - name.size()));
    std::u16string suggestion;
    // Known or count-taking names are closed as written, with the count. Otherwise the nearest
    // known name is offered without the count. When nothing is near, the finding is still added,
    // with no suggestion.
    if (IsKnownToken(u"{" + name + u"}") || TakesCount(name)) {
      suggestion = u"{" + name + count + u"}";
    } else if (const auto guess = NearestName(name, TheKeyVocabulary().names)) {
      suggestion = u"{" + *guess + u"}";
    }
    findings_.Add(view_, open, end, Problem::kUnclosedKeyToken, std::move(suggestion));
  }

  // Whether "{NAME n}" is a repetition or a pause.
  static bool TakesCount(const std::u16string& name) {
    const std::u16string opening = u"{" + name + u" ";
    const auto& repeatable = RepeatableTokens();
    return opening == kWaitOpening ||
           std::any_of(repeatable.begin(), repeatable.end(),
                       [&](std::u16string_view r) { return RepetitionOpening(r) == opening; });
  }

  // Tries each reading in turn and stops at the first that fits: known token, window-section key,
  // pause, repetition, known key with a blank, bare pause name, and last an unknown token with a
  // guess.
  void Check(size_t start, size_t end) {
    const std::u16string_view token = text_.substr(start, end - start);
    const std::u16string upper = platform::AsciiUpper(token);
    const auto add = [&](Problem problem, std::u16string suggestion = {},
                         std::u16string problemText = {}) {
      findings_.Add(view_, start, end, problem, std::move(suggestion), std::move(problemText));
    };
    // A known token is accepted in any case, except the clear token, which must be written in
    // capitals; its capital form is the suggestion.
    if (IsKnownToken(upper)) {
      if (upper == formatter::kClearToken && token != formatter::kClearToken)
        add(Problem::kUnknownKeyToken, upper);  // the formatter replaces it as written only
      return;
    }
    // A token that holds a window-section opening with its close after it is a section key, and it
    // is not checked here.
    const size_t sectionOpen = upper.find(kWindowSectionOpen);
    if (sectionOpen != std::u16string::npos &&
        upper.find(kWindowSectionClose, sectionOpen + kWindowSectionOpen.size()) !=
            std::u16string::npos) {
      return;
    }
    // The pause is matched on the upper-cased token, so any case works; its count is the text
    // between the opening and the final "}".
    if (upper.starts_with(kWaitOpening)) {
      Count(token.substr(kWaitOpening.size(), token.size() - kWaitOpening.size() - 1),
            kMaxWaitMilliseconds, add,
            u"pause above " + Decimal(kMaxWaitMilliseconds) + u" ms is taken as " +
                Decimal(kMaxWaitMilliseconds) + u" ms");
      return;
    }
    // Repetitions are matched on the written token, so "{TAB 3}" is checked while "{tab 3}" is
    // reported, with its capital form as the suggestion.
    for (std::u16string_view repeatable : RepeatableTokens()) {
      const std::u16string opening = RepetitionOpening(repeatable);
      if (token.starts_with(opening)) {
        Count(token.substr(opening.size(), token.size() - opening.size() - 1), kMaxRepeatCount, add,
              u"repetition above " + Decimal(kMaxRepeatCount) + u" is taken as " +
                  Decimal(kMaxRepeatCount));
        return;
      }
      if (upper.starts_with(opening)) {
        add(Problem::kRepetitionNotInCapitals, upper);
        return;
      }
    }
    // inner is the upper-cased token without its braces; name is the part of inner before its
    // first blank, or all of it.
    const std::u16string inner = upper.substr(1, upper.size() - 2);
    const size_t blank = inner.find(u' ');
    const std::u16string name = inner.substr(0, blank);
    // This is reached only when no repetition opening matched, so a known key with a blank after
    // it is one that takes no count.
    if (blank != std::u16string::npos && IsKnownToken(u"{" + name + u"}")) {
      add(Problem::kKeyNotRepeatable);
      return;
    }
    if (upper == u"{" + platform::TrimBlanks(kWaitOpening.substr(1)) + u"}") {
      add(Problem::kPauseWithoutLength);
      return;
    }
    // The guess may be empty; the finding is added either way.
    add(Problem::kUnknownKeyToken, Guess(token, inner, name, blank));
  }

  // What an unknown token may have meant: "{#Word}" a window section,
  // "{TAB3}" a repetition, "{TABB 2}" a known name with the same count.
  static std::u16string Guess(std::u16string_view token, const std::u16string& inner,
                              const std::u16string& name, size_t blank) {
    // Check has already returned for tokens that hold both the opening and the close, so this
    // token has the section opening but no close; the suggestion puts the close in place of the
    // final "}".
    if (token.starts_with(kWindowSectionOpen)) {
      return std::u16string(token.substr(0, token.size() - 1)) +
             std::u16string(kWindowSectionClose);
    }
    // Example: "{TAB3}" has no blank, and name "TAB3" has digits from 3 to its end with a head
    // before them. The opening "{TAB " is a repetition opening, so the guess is "{TAB 3}".
    const size_t digits = name.find_first_of(u"0123456789");
    if (blank == std::u16string::npos && digits != std::u16string::npos && digits > 0 &&
        AllDigits(std::u16string_view(name).substr(digits))) {
      const std::u16string head = name.substr(0, digits);
      const std::u16string opening = u"{" + head + u" ";
      const auto& repeatable = RepeatableTokens();
      const bool repeats = std::any_of(repeatable.begin(), repeatable.end(),
                                       [&](auto r) { return RepetitionOpening(r) == opening; });
      if (repeats || opening == kWaitOpening) return opening + name.substr(digits) + u"}";
    }
    // Everything from the first blank is kept, so "{TABB 2}" becomes "{TAB 2}" when "TAB" is the
    // nearest name.
    const std::optional<std::u16string> guess = NearestName(name, TheKeyVocabulary().names);
    if (!guess) return {};
    return u"{" + *guess + (blank == std::u16string::npos ? u"" : inner.substr(blank)) + u"}";
  }

  // Outside placeholders, blanks are trimmed and the count must be all digits. A value above
  // `limit` gets the caller's wording, which names the limit.
  template <typename Add>
  static void Count(std::u16string_view count, std::int32_t limit, const Add& add,
                    std::u16string aboveLimit) {
    if (count.find(u'<') != std::u16string_view::npos) return;  // a placeholder fills it
    const std::u16string trimmed = platform::TrimBlanks(count);
    if (!AllDigits(trimmed)) {
      add(Problem::kCountNotANumber, std::u16string(), std::u16string());
    } else if (ReadDigits(trimmed) > limit) {
      add(Problem::kCountAboveLimit, std::u16string(), std::move(aboveLimit));
    }
  }

  // Turns a limit into UTF-16 text for the finding's wording.
  static std::u16string Decimal(std::int32_t value) {
    return platform::Utf8ToUtf16(std::to_string(value));
  }

  const TemplateView& view_;
  std::u16string_view text_;
  PartRange range_;
  FindingList& findings_;
  // These are declared after text_, and members are built in declaration order, so the finders
  // search the cut text.
  ForwardFind opens_{text_, u'{'};
  ForwardFind closes_{text_, u'}'};
};

}  // namespace

// Each part gets its own checker, so the finders' positions never carry over from one part to
// another; all findings go into the shared list.
void CheckKeyTokens(const TemplateView& view, const PartRange& range, FindingList& findings) {
  KeyTokenChecker(view, range, findings).Run();
}

}  // namespace korvane::lint::detail
