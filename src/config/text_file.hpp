// Line-oriented text files in four encodings: the ANSI code page, UTF-16
// little- and big-endian, UTF-8. Reading detects the encoding from a
// byte-order mark; writing puts the mark first and ends lines with CR LF.
// Results: 0 success, -1 end of file, -2 failure.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace korvane {

enum TextFileMode { TF_CLOSED = 0, TF_READ = 1, TF_WRITE = 2 };
enum TextFileEncoding {
  TF_AUTODETECT = 0,
  TF_ANSI = 1,
  TF_UTF16LE = 2,
  TF_UTF16BE = 3,
  TF_UTF8 = 4
};

inline constexpr int kTextFileOk = 0;
inline constexpr int kTextFileEnd = -1;
inline constexpr int kTextFileError = -2;

class TextFileReader;
class TextFileWriter;

class TextFile {
 public:
  TextFile();
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // TF_READ detects the encoding; TF_WRITE creates or empties the file and
  // writes in `encoding` (TF_AUTODETECT meaning ANSI). A buffer size of 0
  // means 4096 bytes.
  int Open(const std::filesystem::path& name, TextFileMode mode,
           TextFileEncoding encoding = TF_AUTODETECT, size_t bufferSize = 0);
  // Flushes what is written and closes; 0 for a closed file.
  int Close();

  // The next line without its line end.
  int ReadLine(std::u16string& line);
  // The next byte (ANSI), unit (UTF-16) or code point (UTF-8), CRs skipped.
  int ReadChar(char32_t& c);

  // Every LF is written as CR LF. `lossy`, when given, tells whether an
  // ANSI write had to replace characters the code page lacks.
  int WriteString(std::u16string_view text, bool* lossy = nullptr);
  int WriteChar(char16_t c, bool* lossy = nullptr);

  TextFileMode filemode() const { return filemode_; }
  TextFileEncoding encoding() const { return encoding_; }

 private:
  // The byte-order mark goes before the first text written.
  int WritePendingMark();

  TextFileMode filemode_ = TF_CLOSED;
  TextFileEncoding encoding_ = TF_AUTODETECT;
  std::FILE* file_ = nullptr;
  std::unique_ptr<TextFileReader> reader_;
  std::unique_ptr<TextFileWriter> writer_;
  bool markPending_ = false;
};

// A whole file read line by line, each line followed by LF; nullopt when it
// cannot be opened or read, with the system's error in `error` when it is
// given.
std::optional<std::u16string> ReadTextFile(const std::filesystem::path& path,
                                           std::error_code* error = nullptr);

// Whether the file holds UTF-8 beyond ASCII without a byte-order mark:
// read by ReadTextFile, which takes a file without a mark in the ANSI code
// page, its letters come out wrong. What an editor that leaves the mark
// out makes of a settings file.
bool IsUtf8WithoutMark(const std::filesystem::path& path);

// Replaces a file with `text` in UTF-8 with a byte-order mark and CR LF line
// ends, atomically: a temporary file in the same folder takes the file's
// name only once it is completely written, so a failure leaves the old file.
// The cause of a failure is logged, or put into `why` when it is given.
bool ReplaceTextFile(const std::filesystem::path& path, std::u16string_view text,
                     std::string* why = nullptr);

}  // namespace korvane
