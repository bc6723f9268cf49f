/*
 * Turns UTF-16 text into the bytes of one encoding and gathers them in a buffer, which goes to the
 * file when it reaches capacity or on Flush. Each writer encodes and then calls Put. WriteMark
 * puts its byte-order mark through the same buffer, so the mark comes before the text only when
 * TextFile calls it first.
 */
#include "config/text_file_writer.hpp"

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // Each unit becomes two bytes, high byte first for big-endian: U+20AC is 20 AC, or AC 20 for
    // little-endian.
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
  }
  return out;
}

}  // namespace

std::string EncodeUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
      } else {
        cp = 0xFFFD;
        // At the end of the text this simply ends the loop.
        ++i;  // the unit after a broken pair goes with it
      }
    }
    platform::AppendUtf8(out, cp);
  }
  return out;
}

int TextFileWriter::Flush() {
  if (buffer_.empty()) return 0;
  const size_t written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  // A short fwrite removes only the bytes written, so a later Flush resumes with the rest.
  buffer_.erase(0, written);
  if (!buffer_.empty() || std::fflush(file_) != 0) return -2;
  return 0;
}

int TextFileWriter::Put(std::string_view bytes) {
  buffer_.append(bytes);
  // The buffer can pass capacity by one append before it is flushed; with a capacity of 0, every
  // Put flushes.
  return buffer_.size() >= capacity_ ? Flush() : 0;
}

// The base writers write nothing and report success.
int TextFileWriter::WriteChar(char16_t, bool&) {
  return 0;
}
int TextFileWriter::WriteChars(std::u16string_view, bool&) {
  return 0;
}

int ANSI_TextFileWriter::WriteChars(std::u16string_view text, bool& lossy) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  const std::string bytes = codePage.Encode(text);
  for (size_t i = 0; i < text.size(); ++i) {
    // A "?" in place of any other character counts as a loss.
    if (bytes[i] == '?' && text[i] != u'?') lossy = true;
  }
  return Put(bytes);
}

int UTF16LE_TextFileWriter::WriteChar(char16_t c, bool&) {
  return Put(Utf16Bytes({&c, 1}, false));
}
int UTF16LE_TextFileWriter::WriteChars(std::u16string_view text, bool&) {
  return Put(Utf16Bytes(text, false));
}
int UTF16BE_TextFileWriter::WriteChar(char16_t c, bool&) {
  return Put(Utf16Bytes({&c, 1}, true));
}
int UTF16BE_TextFileWriter::WriteChars(std::u16string_view text, bool&) {
  return Put(Utf16Bytes(text, true));
}

int UTF8_TextFileWriter::WriteChars(std::u16string_view text, bool&) {
  return Put(EncodeUtf8(text));
}

}  // namespace korvane
