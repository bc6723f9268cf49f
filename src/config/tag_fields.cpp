/*
 * Reads named fields in sequence through one TagScanner and records, for each field asked for, its
 * tag text and whether both of its tags were found, in the order asked. Raw, Text and Integer
 * build on one another, and every value passes through Track, so the record stays in step with the
 * calls. Integer also notes values that it reads differently from how they are written.
 * Afterwards, AnyFound, Missing and LastFound query that record for the report, and
 * MissingTagsNote turns a Missing list into one sentence.
 */
#include "config/tag_fields.hpp"

#include <algorithm>
#include <limits>

#include "platform/common/text.hpp"

namespace korvane {
namespace {

// A value as the report quotes it: short enough for one line.
std::string Quoted(std::u16string_view value) {
  // The value is cut at 40 UTF-16 units, and an ellipsis goes inside the closing quote when it was
  // cut; line ends become spaces so the note stays on one line.
  constexpr size_t kLongest = 40;
  std::string text = platform::Utf16ToUtf8(value.substr(0, kLongest));
  std::replace(text.begin(), text.end(), '\n', ' ');
  return "\"" + text + (value.size() > kLongest ? "...\"" : "\"");
}

// Digits only, and no more than the largest 32-bit value: what the writer
// writes for a number the program keeps.
bool IsPlainInteger(std::u16string_view value) {
  // Blanks around the digits are allowed because trimming comes first, so " 12 " counts as plain.
  const std::u16string digits = platform::TrimBlanks(value);
  // Ten digits is the most that can fit under 2147483647, and ten digits cannot overflow the
  // 64-bit accumulator.
  if (digits.empty() || digits.size() > 10) return false;
  std::int64_t number = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    number = number * 10 + (c - u'0');
  }
  return number <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void TagFieldReader::Track(std::u16string_view name) {
  fields_.push_back(
      {"<" + platform::Utf16ToUtf8(name) + ">", scanner_.found() == TagScanner::Found::kBoth});
}

std::u16string TagFieldReader::Raw(std::u16string_view name) {
  std::u16string value = scanner_.Next(name);
  Track(name);
  return value;
}

std::u16string TagFieldReader::Text(std::u16string_view name) {
  return UnescapeTagValue(Raw(name));
}

std::int32_t TagFieldReader::Integer(std::u16string_view name) {
  const std::u16string value = Text(name);
  const std::int32_t number = ParseTagInteger(value);
  // fields_.back() is this field, pushed by Track inside Text. Only found values are checked, so a
  // missing tag's empty value is not noted. "12345678901" reads as 2147483647 and is noted.
  if (fields_.back().found && !IsPlainInteger(value))
    NoteOddValue(name, value, std::to_string(number));
  return number;
}

std::u16string TagFieldReader::RawToEnd(std::u16string_view name) {
  std::u16string value = scanner_.NextToEnd(name);
  Track(name);
  return value;
}

void TagFieldReader::NoteOddValue(std::u16string_view name, std::u16string_view value,
                                  std::string_view readAs) {
  oddValues_.push_back("<" + platform::Utf16ToUtf8(name) + "> " + Quoted(value) + " is read as " +
                       std::string(readAs));
}

bool TagFieldReader::AnyFound() const {
  return std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.found; });
}

std::vector<std::string> TagFieldReader::Missing(bool beforeLastFound) const {
  size_t end = fields_.size();
  if (beforeLastFound) {
    const auto last =
        std::find_if(fields_.rbegin(), fields_.rend(), [](const Field& f) { return f.found; });
    // rend() - last is the index just past the last found field. With none found it is 0 and
    // nothing is listed. With found flags true, false, true, false, only the second field is
    // listed.
    end = static_cast<size_t>(fields_.rend() - last);
  }
  std::vector<std::string> missing;
  for (size_t i = 0; i < end; ++i) {
    if (!fields_[i].found) missing.push_back(fields_[i].tag);
  }
  return missing;
}

std::string TagFieldReader::LastFound() const {
  const auto last =
      std::find_if(fields_.rbegin(), fields_.rend(), [](const Field& f) { return f.found; });
  return last == fields_.rend() ? std::string() : last->tag;
}

std::string MissingTagsNote(const std::vector<std::string>& tags, std::string_view one,
                            std::string_view several) {
  std::string note;
  for (const std::string& tag : tags)
    note += (note.empty() ? "" : ", ") + tag;
  // With tags {"<a>", "<b>"} this gives "<a>, <b> missing or out of order; " followed by
  // `several`.
  return note + " missing or out of order; " + std::string(tags.size() == 1 ? one : several);
}

bool IsBlankText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
  });
}

}  // namespace korvane
