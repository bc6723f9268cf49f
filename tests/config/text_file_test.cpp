/*
 * Tests the text file layer: encoding detection from byte-order marks with ANSI as the fallback,
 * how CR, LF and NUL split lines, replacement of malformed UTF-8, lines that do not depend on
 * buffer size, the marks and CR LF written per encoding, lossy single-byte output, and
 * ReplaceTextFile's whole-file rewrite. ReadLines is the shared reading path. It opens with
 * autodetection, reports the detected encoding, and collects lines until ReadLine stops returning
 * kTextFileOk, which must then be kTextFileEnd.
 */
#include "config/text_file.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

// bufferSize goes to Open unchanged, so callers can force buffer refills at awkward offsets.
std::vector<std::u16string> ReadLines(const std::filesystem::path& path, size_t bufferSize,
                                      TextFileEncoding* encoding = nullptr) {
  TextFile file;
  EXPECT_EQ(file.Open(path, TF_READ, TF_AUTODETECT, bufferSize), kTextFileOk);
  if (encoding != nullptr) *encoding = file.encoding();
  std::vector<std::u16string> lines;
  std::u16string line;
  int result;
  while ((result = file.ReadLine(line)) == kTextFileOk)
    lines.push_back(line);
  EXPECT_EQ(result, kTextFileEnd);
  return lines;
}

using Lines = std::vector<std::u16string>;

TEST(TextFileReading, EncodingsMarksAndLineEnds) {
  struct Case {
    const char* what;
    std::string bytes;
    TextFileEncoding encoding;
    Lines lines;
  };
  // Each case gives raw bytes, the encoding to detect and the expected lines. A lone first mark
  // byte or an empty file falls back to ANSI. Only a CR directly before LF, or a final CR, is
  // dropped. Bytes after a NUL up to the line end vanish. A truncated or invalid UTF-8 sequence
  // yields U+FFFD. A last line without a line end is still returned, and empty lines are kept.
  const Case cases[] = {
      {"empty file", "", TF_ANSI, {}},
      {"UTF-16LE",
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0B\0",
                   10),
       TF_UTF16LE,
       {u"A", u"B"}},
      {"UTF-16BE", std::string("\xFE\xFF\0A\0\r\0\n\x04\x10", 10), TF_UTF16BE, {u"A", u"А"}},
      {"UTF-8 without a line end", "\xEF\xBB\xBFx", TF_UTF8, {u"x"}},
      {"half a mark is ANSI",
       "\xFE"
       "A",
       TF_ANSI,
       {u"\u044EA"}},
      {"ANSI: only the CR before LF goes", "a\r\r\nb", TF_ANSI, {u"a\r", u"b"}},
      {"ANSI: text after NUL is lost", std::string("ab\0cd\ne", 7), TF_ANSI, {u"ab", u"e"}},
      {"ANSI is Windows-1251", "\xC8\xE2\xE0\xED", TF_ANSI, {u"Иван"}},
      {"UTF-8 cut short at the line end",
       "\xEF\xBB\xBF"
       "a\xC3\nb",
       TF_UTF8,
       {u"a\uFFFD", u"b"}},
      {"UTF-8 beyond the BMP", "\xEF\xBB\xBF\xF0\x9F\x98\x80", TF_UTF8, {u"\U0001F600"}},
      {"UTF-8 invalid lead byte", "\xEF\xBB\xBF\xF8z", TF_UTF8, {u"\uFFFDz"}},
      {"a CR at the end of the file goes", "a\nb\r", TF_ANSI, {u"a", u"b"}},
      {"empty lines stay", "\n\nx\n", TF_ANSI, {u"", u"", u"x"}},
  };
  // Every case reuses one file name, so each write must replace the previous contents.
  test::TempDir dir;
  for (const Case& c : cases) {
    test::WriteFileBytes(dir / "f.txt", c.bytes);
    TextFileEncoding encoding = TF_AUTODETECT;
    EXPECT_EQ(ReadLines(dir / "f.txt", 0, &encoding), c.lines) << c.what;
    EXPECT_EQ(encoding, c.encoding) << c.what;
  }
}

// A CR that happens to end one refill of the buffer is no line end: lines
// of CR CR LF read the same with every buffer size.
TEST(TextFileReading, BufferBoundariesDoNotChangeLines) {
  test::TempDir dir;
  // The writer turns each LF into CR LF, so the file holds one CR CR LF. Reading drops only the CR
  // before each LF, which leaves one CR on "one" and the embedded CR in "three".
  const Lines expected = {u"one\r", u"two", u"three\rx", u"four"};
  for (TextFileEncoding encoding : {TF_ANSI, TF_UTF8, TF_UTF16LE, TF_UTF16BE}) {
    TextFile file;
    ASSERT_EQ(file.Open(dir / "f.txt", TF_WRITE, encoding), kTextFileOk);
    // Written with bare LFs becoming CR LF, so write the CRs ourselves.
    ASSERT_EQ(file.WriteString(u"one\r\ntwo\nthree\rx\nfour"), kTextFileOk);
    ASSERT_EQ(file.Close(), kTextFileOk);
    // Small sizes put refill boundaries between a CR and its LF and inside UTF-16 code units at
    // many offsets. 4096 reads the file in one fill.
    for (size_t bufferSize : {1, 2, 3, 4, 5, 6, 7, 8, 4096}) {
      EXPECT_EQ(ReadLines(dir / "f.txt", bufferSize), expected) << encoding << " " << bufferSize;
    }
  }
}

TEST(TextFileWriting, MarksAndCrLf) {
  struct Case {
    TextFileEncoding encoding;
    std::u16string text;
    std::string bytes;
  };
  // Each case gives the text to write and the exact bytes expected. UTF-8 and both UTF-16 forms
  // begin with their mark, and each LF becomes CR LF. A high surrogate without its low half
  // becomes the replacement character, whether another character or the end of the text follows
  // it. TF_AUTODETECT writes the text with no mark.
  const Case cases[] = {
      {TF_UTF8, u"a\nb",
       "\xEF\xBB\xBF"
       "a\r\nb"},
      {TF_UTF8, u"\uFFFF\U0001F600", "\xEF\xBB\xBF\xEF\xBF\xBF\xF0\x9F\x98\x80"},
      {TF_UTF8, std::u16string(u"\xD83Dx", 2), "\xEF\xBB\xBF\xEF\xBF\xBD"},  // broken pair
      {TF_UTF8, std::u16string(1, u'\xD83D'), "\xEF\xBB\xBF\xEF\xBF\xBD"},
      {TF_UTF16LE, u"A\n",
       std::string("\xFF\xFE"
                   "A\0\r\0\n\0",
                   8)},
      {TF_UTF16BE, u"А", std::string("\xFE\xFF\x04\x10", 4)},
      {TF_ANSI, u"Я\n", "\xDF\r\n"},
      {TF_AUTODETECT, u"x", "x"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    TextFile file;
    // A 3-byte buffer forces flushes in the middle of multi-byte output such as a four-byte UTF-8
    // sequence.
    ASSERT_EQ(file.Open(dir / "w.txt", TF_WRITE, c.encoding, 3), kTextFileOk);
    EXPECT_EQ(file.WriteString(c.text), kTextFileOk);
    EXPECT_EQ(file.Close(), kTextFileOk);
    EXPECT_EQ(test::ReadFileBytes(dir / "w.txt"), c.bytes) << platform::Utf16ToUtf8(c.text);
  }
}

TEST(TextFile, ModesCharactersAndFailures) {
  test::TempDir dir;
  TextFile file;
  std::u16string line;
  EXPECT_EQ(file.ReadLine(line), kTextFileError);  // not open
  EXPECT_EQ(file.Open(dir / "missing" / "x.txt", TF_WRITE), kTextFileError);
  EXPECT_EQ(file.Open(dir / "missing.txt", TF_READ), kTextFileError);

  ASSERT_EQ(file.Open(dir / "c.txt", TF_WRITE, TF_ANSI), kTextFileOk);
  bool lossy = false;
  // '?' is a real character, so writing it is not lossy. ß is stored as '?' in this encoding,
  // which sets lossy.
  EXPECT_EQ(file.WriteString(u"a?", &lossy), kTextFileOk);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(file.WriteChar(u'ß', &lossy), kTextFileOk);
  EXPECT_TRUE(lossy);
  EXPECT_EQ(file.WriteChar(u'\n'), kTextFileOk);
  EXPECT_EQ(file.ReadLine(line), kTextFileError);  // written files are not read
  EXPECT_EQ(file.Close(), kTextFileOk);
  // A second Close on a closed file still returns kTextFileOk.
  EXPECT_EQ(file.Close(), kTextFileOk);
  EXPECT_EQ(test::ReadFileBytes(dir / "c.txt"), "a??\r\n");

  ASSERT_EQ(file.Open(dir / "c.txt", TF_READ), kTextFileOk);
  std::u32string chars;
  // ReadChar folds CR LF into a single LF, just as line reading drops the CR.
  for (char32_t c; file.ReadChar(c) == kTextFileOk;)
    chars.push_back(c);
  EXPECT_EQ(chars, U"a??\n");
}

TEST(ReplaceTextFile, WritesUtf8WithMarkAndLeavesNoTemporaryFiles) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "s.dat", "old");
  // The existing file is overwritten in UTF-8 with a mark and CR LF line ends. The call returns
  // false when the folder does not exist.
  ASSERT_TRUE(ReplaceTextFile(dir / "s.dat", u"Иван\n"));
  EXPECT_EQ(test::ReadFileBytes(dir / "s.dat"), "\xEF\xBB\xBF\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\n");
  EXPECT_FALSE(ReplaceTextFile(dir / "missing" / "s.dat", u"x"));
  // Only s.dat may remain, so neither call left a temporary file in the folder.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
  // Reading back removes the mark and restores LF. A file that does not exist gives nullopt.
  EXPECT_EQ(ReadTextFile(dir / "s.dat"), u"Иван\n");
  EXPECT_EQ(ReadTextFile(dir / "none"), std::nullopt);
}

}  // namespace
}  // namespace korvane
