// Placeholders: "<" + a name + options + ">", checked against the names
// that the part of the section they stand in fills.
#include <algorithm>
#include <optional>

#include "formatter/placeholder_options.hpp"
#include "formatter/template_vocabulary.hpp"
#include "lint/checks.hpp"
#include "lint/forward_find.hpp"
#include "lint/nearest_name.hpp"
#include "lint/placeholder_names.hpp"
#include "platform/common/text.hpp"
#include "recognition/placeholders.hpp"

namespace korvane::lint::detail {
namespace {

bool IsNameCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'_';
}

// Names are capitals, digits and "_"; "<b>" or "<y or 5>" in a text is
// more likely text than a placeholder, unless it is near a name.
bool LooksLikePlaceholder(std::u16string_view name) {
  return name.size() >= 2 && std::all_of(name.begin(), name.end(), [](char16_t c) {
           return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
         });
}

bool IsLetter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::u16string Bracketed(std::u16string_view name, std::u16string_view options = {}) {
  return u"<" + std::u16string(name) + std::u16string(options) + u">";
}

// One "<name options>" in a part.
struct Token {
  size_t start;  // its "<"
  size_t end;    // after its ">"
  std::u16string_view name;
  std::u16string_view options;
};

class PartChecker {
 public:
  PartChecker(const TemplateView& view, const PartRange& range, bool fileName,
              FindingList& findings)
      : view_(view), text_(view.text()), range_(range), fileName_(fileName), findings_(findings) {}

  void Run() {
    for (size_t i = range_.begin; i < range_.end; ++i) {
      if (text_[i] != u'<') continue;
      if (text_.substr(i, formatter::kSectionOpen.size()) == formatter::kSectionOpen) continue;
      size_t nameEnd = i + 1;
      while (nameEnd < range_.end && IsNameCharacter(text_[nameEnd]))
        ++nameEnd;
      if (nameEnd == i + 1 || !IsLetter(text_[i + 1])) continue;  // a "<" of the text
      const std::u16string_view name = text_.substr(i + 1, nameEnd - i - 1);
      const size_t close = Find(closes_, nameEnd);
      const size_t nextOpen = Find(opens_, i + 1);
      if (close == range_.end || nextOpen < close) {
        // What follows it up to the next markup would be its options.
        Unclosed(i, nameEnd, std::min(nextOpen, Find(braces_, nameEnd)), name);
        i = nameEnd - 1;
        continue;
      }
      Check({i, close + 1, name, text_.substr(nameEnd, close - nameEnd)});
      i = close;
    }
    if (openBlock_)
      findings_.Add(view_, openBlock_->start, openBlock_->end, Problem::kUnclosedBlock);
  }

 private:
  // The first `c` from `from` in the part; the part's end when none.
  size_t Find(ForwardFind& finder, size_t from) { return std::min(finder.From(from), range_.end); }

  void Unclosed(size_t start, size_t nameEnd, size_t stop, std::u16string_view name) {
    std::optional<std::u16string> guess;
    if (IsKnownName(name)) {
      guess = std::u16string(name);
    } else {
      guess = NearestName(name, KnownNames());
      if (!guess) return;  // a "<" in the text, most likely
    }
    // A name with options would take what follows as them.
    size_t end = TakesOptions(*guess) ? stop : nameEnd;
    while (end > nameEnd && text_[end - 1] == u' ')
      --end;
    findings_.Add(view_, start, end, Problem::kUnclosedPlaceholder,
                  Bracketed(*guess, text_.substr(nameEnd, end - nameEnd)));
  }

  // Whether the name takes options: as this part fills it, else as some
  // other part does.
  bool TakesOptions(std::u16string_view name) const {
    const auto withOptions = [](std::optional<Form> form) {
      return form == Form::kDate || form == Form::kMapping || form == Form::kCardNumber ||
             form == Form::kCardName;
    };
    if (const std::optional<Form> here = FormIn(name, range_.part, fileName_))
      return withOptions(here);
    for (Part part : {Part::kMain, Part::kCar, Part::kCard}) {
      if (withOptions(FormIn(name, part, false))) return true;
    }
    return false;
  }

  void Add(const Token& token, Problem problem, std::u16string suggestion = {}) {
    findings_.Add(view_, token.start, token.end, problem, std::move(suggestion));
  }

  void Check(const Token& token) {
    const std::optional<Form> form = FormIn(token.name, range_.part, fileName_);
    if (!form) {
      Misplaced(token);
      return;
    }
    switch (*form) {
      case Form::kPlain:
      case Form::kSectionMark:
      case Form::kBlockMark:
        if (!token.options.empty()) {
          Add(token, Problem::kPlaceholderTakesNoOptions, Bracketed(token.name));
        } else if (*form == Form::kSectionMark) {
          // The marks that divide a section end its parts, so one inside a
          // part is a later one, which divides nothing.
          Add(token, Problem::kMarkWithoutEffect);
        } else if (*form == Form::kBlockMark) {
          BlockMark(token);
        }
        break;
      case Form::kDate:
        CheckDateOptions(view_, token.start + 1 + token.name.size(), token.end - 1, findings_);
        break;
      case Form::kMapping:
        Mapping(token, platform::TrimBlanks(token.options));
        break;
      case Form::kCardName:
        if (token.options.empty()) break;
        if (token.options.front() != u' ') {
          Add(token, Problem::kPlaceholderTakesNoOptions, Bracketed(token.name));
        } else {
          Mapping(token, platform::TrimBlanks(token.options));
        }
        break;
      case Form::kCardNumber:
        CardNumber(token);
        break;
    }
  }

  void Mapping(const Token& token, std::u16string_view options) {
    if (!options.empty() && options.find(u'=') == std::u16string_view::npos)
      Add(token, Problem::kMappingWithoutPairs);
  }

  void CardNumber(const Token& token) {
    if (token.options.empty()) return;
    if (token.options.front() != u' ') {
      Add(token, Problem::kPlaceholderTakesNoOptions, Bracketed(token.name));
      return;
    }
    const std::u16string_view slice =
        formatter::CardNumberSliceText(text_.substr(token.start, token.end - token.start));
    if (!formatter::ReadCardNumberSlice(slice)) Add(token, Problem::kBadCardNumberSlice);
  }

  // "<IFBGR>" opens a block that "<ENDBGR>" closes; "<NOBGR>" stands inside.
  void BlockMark(const Token& token) {
    const std::u16string_view name = token.name;
    if (name == BareName(formatter::kBulgarianOpen)) {
      if (!openBlock_) openBlock_ = token;
      return;
    }
    if (!openBlock_) {
      Add(token, Problem::kBlockMarkOutsideBlock);
      return;
    }
    if (name == BareName(formatter::kBulgarianClose)) openBlock_.reset();
  }

  // A name this part leaves as text: one that another part or a file name
  // fills, or one nothing knows.
  void Misplaced(const Token& token) {
    const std::u16string_view name = token.name;
    if (name == BareName(kFileIndexPlaceholder)) {
      Add(token, Problem::kFilledOnlyInFileNames);
      return;
    }
    const bool inMain = FormIn(name, Part::kMain, false).has_value();
    const bool inCar = FormIn(name, Part::kCar, false).has_value();
    const bool inCard = FormIn(name, Part::kCard, false).has_value();
    if (range_.part == Part::kCard && (inMain || inCar)) {
      Add(token, Problem::kNotFilledAfterMsr);
    } else if (range_.part == Part::kMain && inCar) {
      Add(token, Problem::kFilledOnlyAfterCar);
    } else if (inCard) {
      Add(token, Problem::kFilledOnlyAfterMsr);
    } else if (const auto guess = NearestName(name, KnownNames())) {
      Add(token, Problem::kUnknownPlaceholder,
          Bracketed(*guess, TakesOptions(*guess) ? token.options : u""));
    } else if (LooksLikePlaceholder(name)) {
      Add(token, Problem::kUnknownPlaceholder);
    }
  }

  const TemplateView& view_;
  std::u16string_view text_;
  PartRange range_;
  bool fileName_;
  FindingList& findings_;
  std::optional<Token> openBlock_;
  ForwardFind closes_{text_, u'>'};
  ForwardFind opens_{text_, u'<'};
  ForwardFind braces_{text_, u'{'};
};

}  // namespace

void CheckPlaceholders(const TemplateView& view, const PartRange& range, bool fileName,
                       FindingList& findings) {
  PartChecker(view, range, fileName, findings).Run();
}

}  // namespace korvane::lint::detail
