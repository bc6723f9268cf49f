// The text-file readers of all four encodings, with the encoding detected
// from the byte-order mark as files are opened, and each reader on its own
// on whatever bytes. Small buffers put the buffer's edge everywhere: the
// lines and characters read must not depend on the buffer's size. Lines
// read must survive being written in UTF-16 and UTF-8 and read again.
//
// Input: one byte for the buffer size, one choosing the reader (0: detect
// from the mark, 1 ANSI, 2 UTF-8, 3 UTF-16 LE, 4 UTF-16 BE), then the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/text_file.hpp"
#include "config/text_file_reader.hpp"
#include "fuzz_input.hpp"

namespace {

using namespace korvane;

struct Reading {
  std::vector<std::u16string> lines;
  std::u32string chars;
  friend bool operator==(const Reading&, const Reading&) = default;
};

// Reads lines and then, from the start again, characters, with one reader
// made by `open` for each pass; an error ends a pass like the end does.
template <typename Open>
Reading ReadAll(Open open) {
  Reading reading;
  {
    auto reader = open();
    if (!reader) return reading;
    std::u16string line;
    while (reader->ReadLine(line) == kTextFileOk)
      reading.lines.push_back(line);
  }
  {
    auto reader = open();
    if (!reader) return reading;
    char32_t c;
    while (reader->ReadChar(c) == kTextFileOk)
      reading.chars.push_back(c);
  }
  return reading;
}

// One reader of a kind over bytes in memory; the stream closes with it.
struct MemoryReader {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
  std::unique_ptr<TextFileReader> reader;
  int ReadLine(std::u16string& line) { return reader->ReadLine(line); }
  int ReadChar(char32_t& c) { return reader->ReadChar(c); }
};

std::unique_ptr<MemoryReader> OpenMemory(std::string& bytes, int kind, size_t bufferSize) {
  auto memory = std::make_unique<MemoryReader>();
  // fmemopen refuses an empty buffer; one byte and a size of 0 would do, but
  // the position is then unusable: an empty input is simply no reader.
  if (bytes.empty()) return nullptr;
  memory->file.reset(fmemopen(bytes.data(), bytes.size(), "rb"));
  if (!memory->file) std::abort();
  switch (kind) {
    case 1:
      memory->reader = std::make_unique<ANSI_TextFileReader>(memory->file.get(), bufferSize);
      break;
    case 2:
      memory->reader = std::make_unique<UTF8_TextFileReader>(memory->file.get(), bufferSize);
      break;
    case 3:
      memory->reader = std::make_unique<UTF16LE_TextFileReader>(memory->file.get(), bufferSize);
      break;
    default:
      memory->reader = std::make_unique<UTF16BE_TextFileReader>(memory->file.get(), bufferSize);
      break;
  }
  return memory;
}

std::unique_ptr<TextFile> OpenFile(const std::filesystem::path& path, size_t bufferSize) {
  auto file = std::make_unique<TextFile>();
  if (file->Open(path, TF_READ, TF_AUTODETECT, bufferSize) != kTextFileOk) std::abort();
  return file;
}

bool IsValidUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// Lines that carry no line end of their own come back as written in the
// encodings that can carry them.
void CheckRoundTrip(const std::vector<std::u16string>& lines) {
  bool utf8 = true;
  for (const std::u16string& line : lines) {
    if (line.find_first_of(u"\r\n") != std::u16string::npos) return;
    utf8 = utf8 && IsValidUtf16(line);
  }
  const std::filesystem::path path = fuzz::ScratchFolder() / "round-trip.txt";
  for (const TextFileEncoding encoding : {TF_UTF16LE, TF_UTF16BE, TF_UTF8}) {
    if (encoding == TF_UTF8 && !utf8) continue;
    {
      TextFile out;
      if (out.Open(path, TF_WRITE, encoding) != kTextFileOk) std::abort();
      for (const std::u16string& line : lines) {
        if (out.WriteString(line + u'\n') != kTextFileOk) std::abort();
      }
      if (out.Close() != kTextFileOk) std::abort();
    }
    TextFile in;
    if (in.Open(path, TF_READ) != kTextFileOk) std::abort();
    std::vector<std::u16string> again;
    std::u16string line;
    while (in.ReadLine(line) == kTextFileOk)
      again.push_back(line);
    if (again != lines) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t bufferSize = 1 + data[0] % 64;
  const int kind = data[1] % 5;
  std::string bytes(fuzz::Bytes(data + 2, size - 2));

  Reading small;
  Reading large;
  if (kind == 0) {
    const std::filesystem::path path = fuzz::ScratchFolder() / "input.txt";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) std::abort();
    }
    small = ReadAll([&] { return OpenFile(path, bufferSize); });
    large = ReadAll([&] { return OpenFile(path, 0); });
    // The whole-file reading is the lines, each ended by LF.
    std::u16string joined;
    for (const std::u16string& line : large.lines)
      joined += line + u'\n';
    if (ReadTextFile(path) != joined) std::abort();
  } else {
    small = ReadAll([&] { return OpenMemory(bytes, kind, bufferSize); });
    large = ReadAll([&] { return OpenMemory(bytes, kind, 4096); });
  }
  if (!(small == large)) std::abort();
  CheckRoundTrip(large.lines);
  return 0;
}
