// Writers of the text-file module, one per encoding. The base class
// buffers bytes and writes no byte-order mark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TextFileWriter {
 public:
  TextFileWriter(std::FILE* file, size_t bufferSize) : file_(file), capacity_(bufferSize) {}
  virtual ~TextFileWriter() = default;

  virtual int WriteChar(char16_t c, bool& lossy);
  virtual int WriteChars(std::u16string_view text, bool& lossy);
  virtual int WriteMark() { return 0; }

  // Writes the buffered bytes; on failure they stay buffered.
  int Flush();

 protected:
  int Put(std::string_view bytes);

 private:
  std::FILE* file_;
  size_t capacity_;
  std::string buffer_;
};

class ANSI_TextFileWriter final : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(char16_t c, bool& lossy) override { return WriteChars({&c, 1}, lossy); }
  int WriteChars(std::u16string_view text, bool& lossy) override;
};

class UTF16LE_TextFileWriter final : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(char16_t c, bool& lossy) override;
  int WriteChars(std::u16string_view text, bool& lossy) override;
  int WriteMark() override { return Put("\xFF\xFE"); }
};

class UTF16BE_TextFileWriter final : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(char16_t c, bool& lossy) override;
  int WriteChars(std::u16string_view text, bool& lossy) override;
  int WriteMark() override { return Put("\xFE\xFF"); }
};

class UTF8_TextFileWriter final : public TextFileWriter {
 public:
  using TextFileWriter::TextFileWriter;
  int WriteChar(char16_t c, bool& lossy) override { return WriteChars({&c, 1}, lossy); }
  int WriteChars(std::u16string_view text, bool& lossy) override;
  int WriteMark() override { return Put("\xEF\xBB\xBF"); }
};

// UTF-8 of UTF-16 text: pairs combined; a high surrogate without its low
// one becomes U+FFFD (with the unit after it); lone low surrogates are
// encoded as they are.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace korvane
