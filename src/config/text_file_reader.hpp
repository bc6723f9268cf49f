// Readers of the text-file module, one per encoding. The base class reads
// an empty file: every read is the end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace korvane {

// Buffered bytes of an open file.
class ByteSource {
 public:
  // A buffer takes at least one byte: an empty one would read every file
  // as empty (TextFile rounds a UTF-16 reader's buffer down to whole units,
  // which makes 1 byte 0).
  ByteSource(std::FILE* file, size_t bufferSize)
      : file_(file), buffer_(std::max<size_t>(bufferSize, 1)) {}
  // 0 with a byte, -1 at the end, -2 on a read error.
  int Next(std::uint8_t& byte);
  int Peek(std::uint8_t& byte);

 private:
  int Fill();
  std::FILE* file_;
  std::vector<std::uint8_t> buffer_;
  size_t position_ = 0;
  size_t filled_ = 0;
};

class TextFileReader {
 public:
  virtual ~TextFileReader() = default;
  virtual int ReadChar(char32_t& c);
  virtual int ReadLine(std::u16string& line);
};

// Byte-oriented readers: the line is collected as bytes, then decoded.
class ByteLineReader : public TextFileReader {
 public:
  ByteLineReader(std::FILE* file, size_t bufferSize) : source_(file, bufferSize) {}
  int ReadLine(std::u16string& line) override;

 protected:
  // Bytes up to the next LF; a CR right before the LF or at the end of the
  // file is dropped, any other CR stays.
  int ReadRawLine(std::string& bytes);
  virtual std::u16string Decode(const std::string& bytes) = 0;
  ByteSource source_;
};

class ANSI_TextFileReader final : public ByteLineReader {
 public:
  using ByteLineReader::ByteLineReader;
  int ReadChar(char32_t& c) override;

 private:
  std::u16string Decode(const std::string& bytes) override;
};

class UTF8_TextFileReader final : public ByteLineReader {
 public:
  using ByteLineReader::ByteLineReader;
  int ReadChar(char32_t& c) override;

 private:
  std::u16string Decode(const std::string& bytes) override;
};

// 16-bit units in either byte order.
class UTF16_TextFileReader : public TextFileReader {
 public:
  UTF16_TextFileReader(std::FILE* file, size_t bufferSize, bool bigEndian)
      : source_(file, bufferSize), bigEndian_(bigEndian) {}
  int ReadChar(char32_t& c) override;
  int ReadLine(std::u16string& line) override;

 private:
  int NextUnit(char16_t& unit);
  int PeekUnit(char16_t& unit);
  ByteSource source_;
  bool bigEndian_;
  bool hasPeeked_ = false;
  char16_t peeked_ = 0;
};

class UTF16LE_TextFileReader final : public UTF16_TextFileReader {
 public:
  UTF16LE_TextFileReader(std::FILE* file, size_t bufferSize)
      : UTF16_TextFileReader(file, bufferSize, false) {}
};

class UTF16BE_TextFileReader final : public UTF16_TextFileReader {
 public:
  UTF16BE_TextFileReader(std::FILE* file, size_t bufferSize)
      : UTF16_TextFileReader(file, bufferSize, true) {}
};

}  // namespace korvane
