#include "formatter/template_engine.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "formatter/key_sender.hpp"
#include "formatter/ole_date.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

constexpr std::u16string_view kClearKeys = u"{HOME}+{END}{DEL}";

// Far beyond any offset a date or a card number can take, and small enough
// that adding a few of them never overflows.
constexpr long kNumberLimit = 1'000'000'000;

// A whole number with an optional sign, as far as it reads; 0 when none.
// Larger numbers saturate at +-kNumberLimit.
long LeadingNumber(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : platform::TrimBlanks(text)) {
    if (c > 0x7F) break;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  const char* last = ascii.data() + ascii.size();
  if (first != last && *first == '+') ++first;
  long value = 0;
  if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range)
    value = *first == '-' ? -kNumberLimit : kNumberLimit;
  return std::clamp(value, -kNumberLimit, kNumberLimit);
}

const Section& SelectedSection(const FormatterState& state) {
  static const Section kEmpty;
  return state.sectionIndex < state.sections.size() ? state.sections[state.sectionIndex] : kEmpty;
}

// Finds "<" + name and the first ">" after it from `from`; false when either
// is missing.
bool FindToken(const std::u16string& text, std::u16string_view name, size_t from, size_t& start,
               size_t& close) {
  start = text.find(u"<" + std::u16string(name), from);
  if (start == std::u16string::npos) return false;
  close = text.find(u'>', start + 1 + name.size());
  return close != std::u16string::npos;
}

std::u16string DateReplacement(std::u16string_view options, std::int32_t day) {
  std::u16string format(options);
  std::optional<std::int32_t> date = day;
  const size_t open = options.find(u'(');
  const size_t close = options.find(u')');
  if (open != std::u16string_view::npos && close != std::u16string_view::npos && close > open) {
    format = platform::TrimBlanks(options.substr(close + 1));
    std::vector<std::u16string_view> parts;
    std::u16string_view offsets = options.substr(open + 1, close - open - 1);
    for (size_t comma; (comma = offsets.find(u',')) != offsets.npos;) {
      parts.push_back(offsets.substr(0, comma));
      offsets.remove_prefix(comma + 1);
    }
    parts.push_back(offsets);
    if (parts.size() >= 3 && day > 0) {
      const auto ymd = DateOfDayNumber(day);
      date = DayNumberRolling(static_cast<int>(ymd.year()) + LeadingNumber(parts[0]),
                              static_cast<unsigned>(ymd.month()) + LeadingNumber(parts[1]),
                              static_cast<unsigned>(ymd.day()) + LeadingNumber(parts[2]));
    }
  }
  if (format.empty()) format = u"ddddd";
  if (day <= 0 || !date || *date <= 0) return {};
  return FormatDate(*date, format);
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

// Resolves "<IFBGR>bulgarian<NOBGR>other<ENDBGR>" blocks.
void ResolveBulgarianBlocks(std::u16string& text, bool bulgarian) {
  for (;;) {
    const size_t start = text.find(u"<IFBGR>");
    if (start == std::u16string::npos) return;
    const size_t end = text.find(u"<ENDBGR>", start);
    if (end == std::u16string::npos) return;
    const std::u16string inside = text.substr(start + 7, end - start - 7);
    const size_t split = inside.find(u"<NOBGR>");
    std::u16string chosen;
    if (bulgarian) {
      chosen = inside.substr(0, split);
    } else if (split != std::u16string::npos) {
      chosen = inside.substr(split + 7);
    }
    text.replace(start, end + 8 - start, chosen);
  }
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
std::u16string CardNumberPart(std::u16string_view which, const std::u16string& number) {
  if (which.size() < 2) return number;
  const long n = LeadingNumber(which.substr(1));
  if (n < 1 || n >= static_cast<long>(number.size())) return number;
  if (which[0] == u'R') return number.substr(number.size() - static_cast<size_t>(n));
  if (which[0] == u'L') return number.substr(0, static_cast<size_t>(n));
  return number;
}

}  // namespace

void ReplaceDatePlaceholder(std::u16string& text, std::u16string_view name, std::int32_t day) {
  size_t start = 0, close = 0;
  for (size_t from = 0; FindToken(text, name, from, start, close);) {
    const std::u16string_view options =
        std::u16string_view(text).substr(start + 1 + name.size(), close - start - 1 - name.size());
    const std::u16string replacement = DateReplacement(platform::TrimBlanks(options), day);
    text.replace(start, close + 1 - start, replacement);
    from = start + replacement.size();
  }
}

void ReplaceMappingPlaceholder(std::u16string& text, std::u16string_view name,
                               std::u16string_view value) {
  size_t start = 0, close = 0;
  for (size_t from = 0; FindToken(text, name, from, start, close);) {
    std::u16string_view options =
        std::u16string_view(text).substr(start + 1 + name.size(), close - start - 1 - name.size());
    options.remove_prefix(std::min(options.find_first_not_of(u' '), options.size()));
    const std::u16string replacement = MappedValue(options, value);
    text.replace(start, close + 1 - start, replacement);
    from = start + replacement.size();
  }
}

void FillFields(FormatterState& state, DeliveryMode mode) {
  SplitCyrillicRegion(state);
  const Section& section = SelectedSection(state);
  const bool vehicle = state.documentCode == u"M";
  std::u16string text = vehicle ? section.vehiclePart : section.body;

  ResolveBulgarianBlocks(text, state.nationality == u"BGR");
  ReplaceDatePlaceholder(text, u"DOB", state.birthDate);
  ReplaceDatePlaceholder(text, u"VAL", state.expiryDate);
  ReplaceMappingPlaceholder(text, u"GEND", state.sex);
  ReplaceMappingPlaceholder(text, u"NAT", state.nationality);
  ReplaceMappingPlaceholder(text, u"DNAT", state.issuingState);
  ReplaceMappingPlaceholder(text, u"NA2", state.nationalityAlpha2);
  ReplaceMappingPlaceholder(text, u"DOC", state.documentCode);
  if (vehicle) ReplaceMappingPlaceholder(text, u"VERC", state.registrationPrefix);

  const std::array<std::pair<std::u16string_view, const std::u16string*>, 19> plain{{
      {u"<PIN>", &state.personalNumber},    {u"<FAM>", &state.surname},
      {u"<NAME1>", &state.firstName},       {u"<NAME2>", &state.secondName},
      {u"<BGFAM>", &state.cyrSurname},      {u"<BGNAME1>", &state.cyrFirstName},
      {u"<BGNAME2>", &state.cyrSecondName}, {u"<AGE>", &state.age},
      {u"<NDOC>", &state.documentNumber},   {u"<NAN>", &state.nationalityName},
      {u"<ADDRESS>", &state.address},       {u"<BGADDRESS>", &state.cyrAddress},
      {u"<REGION>", &state.region},         {u"<BGREGION>", &state.cyrRegion},
      {u"<BGREGION1>", &state.cyrRegion1},  {u"<BGREGION2>", &state.cyrRegion2},
      {u"<BGREGION3>", &state.cyrRegion3},  {u"<ISSUER>", &state.issuer},
      {u"<CODEISSUER>", &state.issuerCode},
  }};
  for (const auto& [placeholder, field] : plain)
    platform::ReplaceAll(text, placeholder, *field);
  platform::ReplaceAll(text, u"{CLEAR}", kClearKeys);
  if (vehicle) {
    platform::ReplaceAll(text, u"<VERREG>", state.registrationNumber);
    platform::ReplaceAll(text, u"<VERNUM>", state.vehicleIdNumber);
  }
  DeliverResult(state, std::move(text), mode);
}

void FillCardFields(FormatterState& state, DeliveryMode mode) {
  std::u16string text = SelectedSection(state).cardPart;
  ReplaceDatePlaceholder(text, u"CVAL", state.cardValidity);
  platform::ReplaceAll(text, u"<CNBR>", state.cardNumber);
  // Searching on after each replacement: a card number that itself holds
  // "<CNBR ...>" must not be expanded again and again.
  for (size_t from = 0;;) {
    const size_t start = text.find(u"<CNBR ", from);
    const size_t close = start == std::u16string::npos ? start : text.find(u'>', start);
    if (close == std::u16string::npos) break;
    const std::u16string token = text.substr(start, close + 1 - start);
    const std::u16string replacement =
        CardNumberPart(platform::TrimBlanks(std::u16string_view(token).substr(6, token.size() - 7)),
                       state.cardNumber);
    std::u16string rest = text.substr(start);
    platform::ReplaceAll(rest, token, replacement);
    text.replace(start, std::u16string::npos, rest);
    from = start + replacement.size();
  }
  platform::ReplaceAll(text, u"{CLEAR}", kClearKeys);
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
