#include "formatter/template_engine.hpp"

#include <algorithm>

#include "formatter/key_sender.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/placeholder_options.hpp"
#include "formatter/template_vocabulary.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

const Section& SelectedSection(const FormatterState& state) {
  static const Section kEmpty;
  return state.sectionIndex < state.sections.size() ? state.sections[state.sectionIndex] : kEmpty;
}

// Replaces every "<" + name ... ">" token by what `replace` makes of the
// text between the name and the ">". The search goes on after each token's
// ">" in the text as it was, so a replacement is never searched again; a
// token without a ">" ends the search and stays, with the rest of the text.
// The text is rebuilt once, not shifted after each token.
template <typename Replace>
void ReplaceTokens(std::u16string& text, std::u16string_view name, Replace replace) {
  const std::u16string opening = u"<" + std::u16string(name);
  std::u16string out;
  size_t pos = 0;
  for (;;) {
    const size_t start = text.find(opening, pos);
    if (start == std::u16string::npos) break;
    const size_t close = text.find(u'>', start + opening.size());
    if (close == std::u16string::npos) break;
    out.append(text, pos, start - pos);
    out += replace(
        std::u16string_view(text).substr(start + opening.size(), close - start - opening.size()));
    pos = close + 1;
  }
  if (pos == 0) return;
  out.append(text, pos);
  text = std::move(out);
}

std::u16string DateReplacement(std::u16string_view options, std::int32_t day) {
  const DateOptions split = SplitDateOptions(options);
  std::optional<std::int32_t> date = day;
  if (split.offsets && split.offsets->size() >= 3 && day > 0) {
    const std::vector<std::u16string_view>& parts = *split.offsets;
    const auto ymd = DateOfDayNumber(day);
    date = DayNumberRolling(static_cast<int>(ymd.year()) + LeadingNumber(parts[0]),
                            static_cast<unsigned>(ymd.month()) + LeadingNumber(parts[1]),
                            static_cast<unsigned>(ymd.day()) + LeadingNumber(parts[2]));
  }
  if (day <= 0 || !date || *date <= 0) return {};
  return FormatDate(*date, split.format.empty() ? u"ddddd" : split.format);
}

std::u16string MappedValue(std::u16string_view options, std::u16string_view value) {
  if (options.empty()) return std::u16string(value);
  const auto textAfter = [&options](size_t at) {
    const size_t comma = options.find(u',', at);
    return std::u16string(options.substr(at, comma == options.npos ? options.npos : comma - at));
  };
  if (value.empty()) {
    // Only an explicit empty key ("=text" first, or after a comma) maps an
    // empty value: a document without a sex is not the first entry's.
    if (options.starts_with(u"=")) return textAfter(1);
    if (const size_t hit = options.find(u",="); hit != options.npos) return textAfter(hit + 2);
  } else {
    const std::u16string key = std::u16string(value) + u"=";
    if (const size_t hit = options.find(key); hit != options.npos)
      return textAfter(hit + key.size());
  }
  if (const size_t other = options.find(u"ZZZ="); other != options.npos)
    return textAfter(other + 4);
  return std::u16string(value);
}

void SplitCyrillicRegion(FormatterState& state) {
  state.cyrRegion1 = state.cyrRegion;
  state.cyrRegion2.clear();
  state.cyrRegion3.clear();
  const auto splitAtComma = [](std::u16string& head, std::u16string& tail) {
    const size_t comma = head.find(u',');
    if (comma == std::u16string::npos) return false;
    tail = head.substr(comma + 1);
    head.resize(comma);
    return true;
  };
  if (splitAtComma(state.cyrRegion1, state.cyrRegion2)) {
    splitAtComma(state.cyrRegion2, state.cyrRegion3);
  }
}

// The card number, or its first ("L") or last ("R") n characters.
std::u16string CardNumberPart(std::u16string_view sliceText, const std::u16string& number) {
  const std::optional<CardNumberSlice> slice = ReadCardNumberSlice(sliceText);
  if (!slice || slice->count >= static_cast<long>(number.size())) return number;
  const size_t count = static_cast<size_t>(slice->count);
  return slice->fromEnd ? number.substr(number.size() - count) : number.substr(0, count);
}

}  // namespace

void ResolveBulgarianBlocks(std::u16string& text, bool bulgarian) {
  // The first block left is always resolved next, so a block may come out
  // of another's text or form across a removed one. `done` holds the text
  // before the first block, which never holds one; text[pos..] is still to
  // read. A block's text never outgrows the block, so it is put back in
  // the block's own place, and nothing is shifted.
  const std::u16string_view open = kBulgarianOpen;
  std::u16string done;
  size_t pos = 0;
  for (;;) {
    // An opening begun at the end of `done` and completed after it.
    for (size_t k = std::min(open.size() - 1, done.size()); k > 0; --k) {
      if (std::u16string_view(done).ends_with(open.substr(0, k)) &&
          std::u16string_view(text).substr(pos).starts_with(open.substr(k))) {
        pos -= k;  // within the last block's place
        text.replace(pos, k, done, done.size() - k, k);
        done.resize(done.size() - k);
        break;
      }
    }
    const size_t start = text.find(open, pos);
    if (start == std::u16string::npos) break;
    const size_t end = text.find(kBulgarianClose, start);
    if (end == std::u16string::npos) break;
    const size_t insideStart = start + open.size();
    const std::u16string_view inside =
        std::u16string_view(text).substr(insideStart, end - insideStart);
    const size_t split = inside.find(kBulgarianElse);
    std::u16string chosen;
    if (bulgarian) {
      chosen = inside.substr(0, split);
    } else if (split != std::u16string_view::npos) {
      chosen = inside.substr(split + kBulgarianElse.size());
    }
    done.append(text, pos, start - pos);
    pos = end + kBulgarianClose.size() - chosen.size();
    text.replace(pos, chosen.size(), chosen);
  }
  if (pos == 0) return;
  done.append(text, pos);
  text = std::move(done);
}

void ReplaceDatePlaceholder(std::u16string& text, std::u16string_view name, std::int32_t day) {
  ReplaceTokens(text, name, [day](std::u16string_view options) {
    return DateReplacement(platform::TrimBlanks(options), day);
  });
}

void ReplaceMappingPlaceholder(std::u16string& text, std::u16string_view name,
                               std::u16string_view value) {
  ReplaceTokens(text, name, [value](std::u16string_view options) {
    options.remove_prefix(std::min(options.find_first_not_of(u' '), options.size()));
    return MappedValue(options, value);
  });
}

void FillFields(FormatterState& state, DeliveryMode mode) {
  SplitCyrillicRegion(state);
  const Section& section = SelectedSection(state);
  const bool vehicle = state.documentCode == u"M";
  std::u16string text = vehicle ? section.vehiclePart : section.body;

  ResolveBulgarianBlocks(text, state.nationality == u"BGR");
  for (const DatePlaceholder& date : kDatePlaceholders)
    ReplaceDatePlaceholder(text, date.name, state.*date.day);
  for (const TextPlaceholder& mapping : kMappingPlaceholders)
    ReplaceMappingPlaceholder(text, mapping.name, state.*mapping.field);
  if (vehicle) {
    ReplaceMappingPlaceholder(text, kVehicleMappingPlaceholder.name,
                              state.*kVehicleMappingPlaceholder.field);
  }
  for (const TextPlaceholder& plain : kPlainPlaceholders)
    platform::ReplaceAll(text, plain.name, state.*plain.field);
  platform::ReplaceAll(text, kClearToken, kClearKeys);
  if (vehicle) {
    for (const TextPlaceholder& plain : kVehiclePlainPlaceholders)
      platform::ReplaceAll(text, plain.name, state.*plain.field);
  }
  DeliverResult(state, std::move(text), mode);
}

void FillCardFields(FormatterState& state, DeliveryMode mode) {
  std::u16string text = SelectedSection(state).cardPart;
  ReplaceDatePlaceholder(text, kCardValidityPlaceholder.name, state.*kCardValidityPlaceholder.day);
  // One pass over the template: "<CNBR>" gets the number and every
  // "<CNBR ...>" its part of it. What was put in is never searched again,
  // so a card number that itself holds such a token is neither expanded
  // nor can it grow the text without end.
  std::u16string filled;
  size_t from = 0;
  for (size_t at = 0;;) {
    const size_t whole = text.find(kCardNumberPlaceholder, at);
    const size_t part = text.find(kCardNumberPartOpening, at);
    const size_t close = part == std::u16string::npos ? part : text.find(u'>', part);
    if (whole == std::u16string::npos && close == std::u16string::npos) break;
    if (close == std::u16string::npos || whole < part) {
      filled.append(text, from, whole - from);
      filled += state.cardNumber;
      from = at = whole + kCardNumberPlaceholder.size();
      continue;
    }
    filled.append(text, from, part - from);
    filled +=
        CardNumberPart(CardNumberSliceText(text.substr(part, close + 1 - part)), state.cardNumber);
    from = at = close + 1;
  }
  filled.append(text, from);
  text = std::move(filled);
  platform::ReplaceAll(text, kClearToken, kClearKeys);
  DeliverResult(state, std::move(text), mode);
}

void DeliverResult(FormatterState& state, std::u16string text, DeliveryMode mode) {
  switch (mode) {
    case DeliveryMode::kReturn:
      state.result = std::move(text);
      break;
    case DeliveryMode::kSend:
      SendToKeySender(state, text);
      break;
  }
}

}  // namespace korvane::formatter
