/*
 * Loads a formatter instance's settings from its folder. Options.ini gives the name options, the
 * ANSI flag and the template text that follows a "DATA:" line, and codes.txt gives the country
 * code table. Both files are read whole, decoded from the ANSI code page and cut into lines; a
 * read failure only leaves the matching state at its defaults. SetUpInstance runs the steps in
 * order, because ParseSections needs the template text that ReadOptions has just read.
 */
#include "formatter/instance_setup.hpp"

#include <charconv>
#include <fstream>
#include <iterator>

#include "formatter/sections.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/text.hpp"

namespace korvane::formatter {
namespace {

std::optional<long> ParseNumber(std::u16string_view text) {
  // Each UTF-16 unit is narrowed to a char for from_chars; units above 0x7F are rejected
  // afterwards, so a wide character whose low byte is a digit cannot pass as one.
  const std::string ascii(text.begin(), text.end());
  long value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // The whole text must be a number: "12x" stops early and fails, as does empty text; from_chars
  // accepts a leading '-', so "-1" reads as -1.
  if (error != std::errc() || end != ascii.data() + ascii.size() || text.empty())
    return std::nullopt;
  for (char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
  }
  return value;
}

// Option values are bytes; anything but 0, 1 or 2 falls back to 0.
void SetOption(std::uint8_t& option, std::u16string_view value) {
  if (const auto number = ParseNumber(value)) {
    // A number outside 0..2 sets 0, and text that is not a number leaves the option untouched: "2"
    // sets 2, "7" sets 0, "x" keeps the old value.
    option = *number >= 0 && *number <= 2 ? static_cast<std::uint8_t>(*number) : 0;
  }
}

// The whole file; nullopt when it cannot be opened or read (a folder of that
// name, a device error): the stream library reports a failed read by
// throwing, and nothing may escape the component.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() after the copy tells a device error from the normal end of file, which sets only eof
    // and fail.
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<std::u16string>> ReadAnsiLines(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  const std::u16string text = platform::AnsiCodePage::Default().Decode(*bytes);
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    // A line ending in "\r\n" loses both characters; a last line without a newline is kept, and a
    // text ending in "\n" adds no empty line after it.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void ReadOptions(const std::filesystem::path& optionsFile, FormatterState& state) {
  // The template and ANSI flag are reset on every read, but the name options are not, so a missing
  // file keeps their last values.
  state.templateText.clear();
  state.ansi = false;
  const auto lines = ReadAnsiLines(optionsFile);
  if (lines) {
    bool inData = false;
    for (const std::u16string& raw : *lines) {
      const std::u16string line = platform::TrimBlanks(raw);
      if (line.empty()) continue;
      if (inData) {
        // After "DATA:" every non-blank line is template text, trimmed and ended with CRLF, even
        // if it contains '='.
        state.templateText += line + u"\r\n";
        continue;
      }
      if (line == u"DATA:") {
        inData = true;
        continue;
      }
      const size_t equals = line.find(u'=');
      if (equals == std::u16string::npos) continue;
      const std::u16string key = platform::TrimBlanks(std::u16string_view(line).substr(0, equals));
      const std::u16string value =
          platform::TrimBlanks(std::u16string_view(line).substr(equals + 1));
      if (key == u"CHARSET") {
        SetOption(state.nameScript, value);
      } else if (key == u"UCASE") {
        SetOption(state.nameCase, value);
      } else if (key == u"ANSI") {
        // Only the number 1 turns ANSI on; "2", text or a missing value turn it off.
        state.ansi = ParseNumber(value) == 1;
      }
    }
  }
  if (state.nameScript > 2) state.nameScript = 0;
  if (state.nameCase > 2) state.nameCase = 0;
}

void ReadCodeTable(const std::filesystem::path& codesFile, FormatterState& state) {
  // Entry 0 stays empty; nationality lookups start at index 1.
  state.codes.assign(1, CodeEntry{});
  const auto lines = ReadAnsiLines(codesFile);
  if (!lines) return;
  for (const std::u16string& line : *lines) {
    if (platform::TrimBlanks(line).empty()) continue;
    std::vector<std::u16string_view> fields;
    std::u16string_view rest(line);
    // At most three fields are split at semicolons. For "DEU;DE;Germany" the loop takes "DEU" and
    // "DE", and the text after the last semicolon becomes the third field below. "DEU;DE" yields
    // only two fields and is skipped.
    for (size_t semicolon; fields.size() < 3 && (semicolon = rest.find(u';')) != rest.npos;) {
      fields.push_back(rest.substr(0, semicolon));
      rest.remove_prefix(semicolon + 1);
    }
    if (fields.size() < 3) fields.push_back(rest.substr(0, rest.find(u';')));
    if (fields.size() < 3) continue;
    CodeEntry entry{platform::UpperLetters(platform::TrimBlanks(fields[0])),
                    platform::UpperLetters(platform::TrimBlanks(fields[1])),
                    std::u16string(fields[2])};
    // The name is kept untrimmed; lines whose codes are not 3 and 2 characters after trimming are
    // dropped.
    if (entry.alpha3.size() != 3 || entry.alpha2.size() != 2) continue;
    state.codes.push_back(std::move(entry));
  }
}

void SetUpInstance(const std::filesystem::path& folder, FormatterState& state) {
  state.folder = folder;
  ReadOptions(folder / "Options.ini", state);
  ReadCodeTable(folder / "codes.txt", state);
  ParseSections(state.templateText, state);
}

}  // namespace korvane::formatter
