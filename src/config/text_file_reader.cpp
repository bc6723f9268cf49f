/*
 * Turns the bytes of an open file into lines or single characters for TextFile. ByteSource buffers
 * the file and lets a reader look one byte ahead. ByteLineReader collects a line's bytes through
 * it and hands them to the ANSI or UTF-8 Decode, while the UTF-16 reader builds units from byte
 * pairs and keeps one peeked unit of its own. Calls return 0, -1 at the end, or -2 on a read
 * error, and a last line without an LF is still returned before the end.
 */
#include "config/text_file_reader.hpp"

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One UTF-8 sequence from `bytes` at `i`, without checking the
// continuation bytes; a sequence cut short by the end is U+FFFD.
char32_t DecodeSequence(const std::string& bytes, size_t& i) {
  // Lead ranges: up to 0xDF takes one extra byte, up to 0xEF two, up to 0xF7 three. For E2 82 AC,
  // cp is 2, then 0x82, then 0x20AC.
  const auto lead = static_cast<std::uint8_t>(bytes[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  if (lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F;
  } else if (lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F;
  } else if (lead <= 0xF7) {
    extra = 3, cp = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (i + static_cast<size_t>(extra) > bytes.size()) {
    // i jumps to the end so the caller's loop stops, and the cut bytes become a single U+FFFD.
    i = bytes.size();
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k)
    cp = (cp << 6) | (static_cast<std::uint8_t>(bytes[i++]) & 0x3F);
  // Four-byte values above U+10FFFF are capped at U+10FFFF.
  return cp > 0x10FFFF ? 0x10FFFF : cp;
}

}  // namespace

int ByteSource::Fill() {
  position_ = 0;
  filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  // Each fill restarts at the front of the buffer. A fill of nothing means the end, or -2 when
  // ferror reports a failed read; after the end, every Next and Peek tries to fill again.
  if (filled_ == 0) return std::ferror(file_) ? -2 : -1;
  return 0;
}

int ByteSource::Next(std::uint8_t& byte) {
  if (position_ >= filled_) {
    if (const int result = Fill(); result != 0) return result;
  }
  byte = buffer_[position_++];
  return 0;
}

int ByteSource::Peek(std::uint8_t& byte) {
  if (position_ >= filled_) {
    if (const int result = Fill(); result != 0) return result;
  }
  // Peek leaves position_ unchanged, so the next Next returns the same byte.
  byte = buffer_[position_];
  return 0;
}

int TextFileReader::ReadChar(char32_t&) {
  return -1;
}
int TextFileReader::ReadLine(std::u16string&) {
  return -1;
}

int ByteLineReader::ReadRawLine(std::string& bytes) {
  bytes.clear();
  bool seen = false;
  for (;;) {
    std::uint8_t byte;
    const int result = source_.Next(byte);
    if (result == -2) return -2;
    // seen makes a last line without an LF count: "a" gives 0 with "a", then -1.
    if (result == -1) return seen ? 0 : -1;
    seen = true;
    if (byte == '\n') return 0;
    if (byte == '\r') {
      std::uint8_t next = 0;
      const int peek = source_.Peek(next);
      if (peek == -2) return -2;
      // A CR followed by LF is skipped, and the LF ends the line on the next turn. A lone CR
      // stays, so "a\rb\r\n" reads as "a\rb".
      if (peek == -1 || next == '\n') continue;  // the CR of a line end
    }
    bytes.push_back(static_cast<char>(byte));
  }
}

int ByteLineReader::ReadLine(std::u16string& line) {
  std::string bytes;
  const int result = ReadRawLine(bytes);
  if (result == 0) line = Decode(bytes);
  return result;
}

std::u16string ANSI_TextFileReader::Decode(const std::string& bytes) {
  // Text after a NUL byte is lost, as with a C string.
  return platform::AnsiCodePage::Default().Decode(std::string_view(bytes.c_str()));
}

int ANSI_TextFileReader::ReadChar(char32_t& c) {
  for (;;) {
    std::uint8_t byte;
    if (const int result = source_.Next(byte); result != 0) return result;
    // Every CR is skipped here, not only those before an LF.
    if (byte == '\r') continue;
    c = byte;
    return 0;
  }
}

std::u16string UTF8_TextFileReader::Decode(const std::string& bytes) {
  std::u16string line;
  line.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();)
    platform::AppendUtf16(line, DecodeSequence(bytes, i));
  return line;
}

int UTF8_TextFileReader::ReadChar(char32_t& c) {
  for (;;) {
    std::uint8_t lead;
    if (const int result = source_.Next(lead); result != 0) return result;
    if (lead == '\r') continue;
    std::string sequence(1, static_cast<char>(lead));
    // Same lead ranges as DecodeSequence; a lead above 0xF7 takes no extra bytes and decodes to
    // U+FFFD.
    const int extra = lead < 0x80 ? 0 : lead <= 0xDF ? 1 : lead <= 0xEF ? 2 : lead <= 0xF7 ? 3 : 0;
    for (int k = 0; k < extra; ++k) {
      std::uint8_t byte;
      // At the end or on an error, the shorter sequence decodes to U+FFFD, and the call still
      // returns 0.
      if (source_.Next(byte) != 0) break;
      sequence.push_back(static_cast<char>(byte));
    }
    size_t i = 0;
    c = DecodeSequence(sequence, i);
    // Code points above U+FFFF come out whole, unlike the UTF-16 reader's units.
    return 0;
  }
}

int UTF16_TextFileReader::NextUnit(char16_t& unit) {
  // A unit taken by PeekUnit is returned first, so peeking consumes nothing.
  if (hasPeeked_) {
    hasPeeked_ = false;
    unit = peeked_;
    return 0;
  }
  std::uint8_t first, second;
  if (const int result = source_.Next(first); result != 0) return result;
  // A lone last byte is no unit: the file ends there.
  if (const int result = source_.Next(second); result != 0) return result;
  // Little-endian 41 00 and big-endian 00 41 both give U+0041.
  unit = bigEndian_ ? static_cast<char16_t>(first << 8 | second)
                    : static_cast<char16_t>(second << 8 | first);
  return 0;
}

int UTF16_TextFileReader::PeekUnit(char16_t& unit) {
  if (!hasPeeked_) {
    if (const int result = NextUnit(peeked_); result != 0) return result;
    hasPeeked_ = true;
  }
  unit = peeked_;
  return 0;
}

int UTF16_TextFileReader::ReadLine(std::u16string& line) {
  line.clear();
  bool seen = false;
  for (;;) {
    char16_t unit;
    const int result = NextUnit(unit);
    if (result == -2) return -2;
    if (result == -1) return seen ? 0 : -1;
    seen = true;
    if (unit == u'\n') return 0;
    if (unit == u'\r') {
      char16_t next = 0;
      const int peek = PeekUnit(next);
      if (peek == -2) return -2;
      if (peek == -1 || next == u'\n') continue;
    }
    line.push_back(unit);
  }
}

int UTF16_TextFileReader::ReadChar(char32_t& c) {
  for (;;) {
    char16_t unit;
    if (const int result = NextUnit(unit); result != 0) return result;
    if (unit == u'\r') continue;
    // Surrogates come out one unit at a time, not combined.
    c = unit;
    return 0;
  }
}

}  // namespace korvane
