/*
 * Opens a file for reading or writing and passes its bytes through one reader or writer chosen by
 * encoding; TextFile owns that object together with the FILE it uses. Reading picks the reader
 * from the first three bytes and then seeks past the mark. Writing holds the mark back until the
 * first text and turns each LF into CR LF. Close flushes and releases everything, and each read or
 * write checks filemode_ first. ReadTextFile, IsUtf8WithoutMark and ReplaceTextFile are whole-file
 * helpers built on these.
 */
#include "config/text_file.hpp"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

#include "config/text_file_reader.hpp"
#include "config/text_file_writer.hpp"
#include "platform/common/file_replace.hpp"
#include "platform/common/file_stream.hpp"
#include "platform/common/text.hpp"

namespace korvane {

TextFile::TextFile() = default;
TextFile::~TextFile() {
  Close();
}

int TextFile::Open(const std::filesystem::path& name, TextFileMode mode, TextFileEncoding encoding,
                   size_t bufferSize) {
  // Reopening first closes any file held, flushing pending writes.
  Close();
  if (bufferSize == 0) bufferSize = 4096;
  if (mode == TF_READ) {
    file_ = platform::OpenFileStream(name, "rb");
    if (file_ == nullptr) return kTextFileError;
    unsigned char mark[3] = {};
    const size_t got = std::fread(mark, 1, 3, file_);
    if (std::ferror(file_)) {
      Close();
      return kTextFileError;
    }
    // Read on after the mark, or from the start when there is none.
    long start = 0;
    // A short file yields fewer than three bytes. got == 0 means an empty file, read by the base
    // reader, for which every read is the end.
    if (got == 0) {
      reader_ = std::make_unique<TextFileReader>();
      encoding_ = TF_ANSI;
    } else if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
      // UTF-16 buffers are rounded down to an even byte count, for example 4095 to 4094.
      reader_ = std::make_unique<UTF16LE_TextFileReader>(file_, bufferSize & ~size_t{1});
      encoding_ = TF_UTF16LE, start = 2;
    } else if (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF) {
      reader_ = std::make_unique<UTF16BE_TextFileReader>(file_, bufferSize & ~size_t{1});
      encoding_ = TF_UTF16BE, start = 2;
    } else if (got == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
      reader_ = std::make_unique<UTF8_TextFileReader>(file_, bufferSize);
      encoding_ = TF_UTF8, start = 3;
    } else {
      reader_ = std::make_unique<ANSI_TextFileReader>(file_, bufferSize);
      encoding_ = TF_ANSI;
    }
    // The probe consumed the first bytes; seeking to start rereads everything after the mark, or
    // the whole file when there is none.
    if (std::fseek(file_, start, SEEK_SET) != 0) {
      Close();
      return kTextFileError;
    }
    filemode_ = TF_READ;
    return kTextFileOk;
  }
  if (mode != TF_WRITE) return kTextFileError;
  file_ = platform::OpenFileStream(name, "wb");
  if (file_ == nullptr) return kTextFileError;
  encoding_ = encoding == TF_AUTODETECT ? TF_ANSI : encoding;
  switch (encoding_) {
    case TF_UTF16LE:
      writer_ = std::make_unique<UTF16LE_TextFileWriter>(file_, bufferSize);
      break;
    case TF_UTF16BE:
      writer_ = std::make_unique<UTF16BE_TextFileWriter>(file_, bufferSize);
      break;
    case TF_UTF8:
      writer_ = std::make_unique<UTF8_TextFileWriter>(file_, bufferSize);
      break;
    default:
      writer_ = std::make_unique<ANSI_TextFileWriter>(file_, bufferSize);
      break;
  }
  filemode_ = TF_WRITE;
  // The mark is written with the first text, not here. A file opened for writing and closed with
  // nothing written stays empty, and reading it gives ANSI.
  markPending_ = true;
  return kTextFileOk;
}

int TextFile::Close() {
  int result = kTextFileOk;
  if (writer_) result = writer_->Flush();
  if (file_ != nullptr) {
    // A failed flush is kept as the result; fclose failing after a read is ignored.
    if (std::fclose(file_) != 0 && writer_) result = kTextFileError;
  }
  file_ = nullptr;
  // encoding_ keeps the last file's value after closing.
  reader_.reset();
  writer_.reset();
  filemode_ = TF_CLOSED;
  return result;
}

int TextFile::ReadLine(std::u16string& line) {
  if (filemode_ != TF_READ) return kTextFileError;
  return reader_->ReadLine(line);
}

int TextFile::ReadChar(char32_t& c) {
  if (filemode_ != TF_READ) return kTextFileError;
  return reader_->ReadChar(c);
}

int TextFile::WritePendingMark() {
  if (!markPending_) return kTextFileOk;
  // Cleared before writing, so a failed mark is not tried again.
  markPending_ = false;
  return writer_->WriteMark();
}

int TextFile::WriteString(std::u16string_view text, bool* lossy) {
  if (filemode_ != TF_WRITE) return kTextFileError;
  bool lost = false;
  int result = WritePendingMark();
  for (size_t start = 0; result == kTextFileOk;) {
    const size_t lf = text.find(u'\n', start);
    // When lf is npos, the count is npos, which takes the rest of the text. "a\nb" goes out as
    // "a", "\r\n", "b"; a trailing LF leaves an empty last piece.
    result = writer_->WriteChars(text.substr(start, lf == text.npos ? lf : lf - start), lost);
    if (lf == text.npos || result != kTextFileOk) break;
    result = writer_->WriteChars(u"\r\n", lost);
    start = lf + 1;
  }
  if (lossy != nullptr) *lossy = lost;
  return result;
}

int TextFile::WriteChar(char16_t c, bool* lossy) {
  // An LF goes through WriteString so that it too becomes CR LF.
  if (c == u'\n') return WriteString(u"\n", lossy);
  if (filemode_ != TF_WRITE) return kTextFileError;
  bool lost = false;
  int result = WritePendingMark();
  if (result == kTextFileOk) result = writer_->WriteChar(c, lost);
  if (lossy != nullptr) *lossy = lost;
  return result;
}

std::optional<std::u16string> ReadTextFile(const std::filesystem::path& path,
                                           std::error_code* error) {
  // The error of the call that failed (fopen, fread), taken before
  // anything else can change errno.
  const auto failed = [error] {
    if (error != nullptr)
      *error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return std::nullopt;
  };
  TextFile file;
  // Cleared so that failed() reports only an errno set from here on, or EIO when the failure set
  // none.
  errno = 0;
  if (file.Open(path, TF_READ) != kTextFileOk) return failed();
  std::u16string text, line;
  int result;
  while ((result = file.ReadLine(line)) == kTextFileOk)
    text += line + u'\n';
  if (result == kTextFileError) return failed();
  return text;
}

bool IsUtf8WithoutMark(const std::filesystem::path& path) {
  std::FILE* file = platform::OpenFileStream(path, "rb");
  if (file == nullptr) return false;
  std::string bytes;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    bytes.append(buffer, got);
  const bool readWhole = !std::ferror(file);
  std::fclose(file);
  // A file with any byte-order mark, or one that was not read in full, is not reported.
  if (!readWhole || bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
      bytes.starts_with("\xFE\xFF")) {
    return false;
  }
  const bool beyondAscii = std::any_of(
      bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // Pure ASCII reads the same in the code page, so it is not reported either.
  return beyondAscii && platform::IsValidUtf8(bytes);
}

bool ReplaceTextFile(const std::filesystem::path& path, std::u16string_view text,
                     std::string* why) {
  // What a UTF-8 TextFile writes: the mark, then every LF as CR LF.
  std::u16string lines(text);
  // EncodeUtf8 is also what UTF8_TextFileWriter uses, so these bytes match what that writer would
  // produce.
  platform::ReplaceAll(lines, u"\n", u"\r\n");
  return platform::ReplaceFileContent(path, "\xEF\xBB\xBF" + EncodeUtf8(lines),
                                      platform::Durability::kSynced, why);
}

}  // namespace korvane
