#include "output/file_output.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/common/text.hpp"
#include "support/file_size_limit.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

TEST(ToFileText, EnterAndTabOnly) {
  std::u16string text = u"a{ENTER 2}b{TAB}c{tab}{SPACE}{ENTER";
  ToFileText(text);
  EXPECT_EQ(text, u"a\r\n\r\nb\tc{tab}{SPACE}{ENTER");
}

TEST(BuildOutputFileName, IndexNameAndExtension) {
  struct Case {
    std::u16string templateText;
    std::int32_t index;
    std::u16string path;
    std::int32_t indexAfter;
  };
  const Case cases[] = {
      {u"/data/out/<FAM>_<FILE_IND>.txt", 7, u"/data/out/DOE_7.txt", 8},
      {u"/data/out/<FAM>.txt", 7, u"/data/out/DOE.txt", 7},
      {u"/data/<FAM>", 0, u"/data/DOE", 0},          // no extension
      {u"/<FAM>.txt", 0, u"/DOE.txt", 0},            // the root folder
      {u"<FAM>{TAB}.txt{ENTER}", 0, u"DOE.txt", 0},  // tokens go
      {u"out/<FAM>?{ENTER}x.csv", 0, u"out/DOEx.csv", 0},
      {u"out/<LINE>.txt", 0, u"out/a b c.txt", 0},  // line breaks become blanks
      {u"out/<FILE_IND>-<FILE_IND>.log", 41, u"out/41-41.log", 42},
  };
  for (const Case& c : cases) {
    std::int32_t index = c.index;
    int saves = 0;
    const FileNameServices services{[](std::u16string_view name) {
                                      std::u16string rendered(name);
                                      platform::ReplaceAll(rendered, u"<FAM>", u"DOE");
                                      platform::ReplaceAll(rendered, u"<LINE>", u"a\r\nb\tc");
                                      return rendered;
                                    },
                                    [&saves] { ++saves; }};
    EXPECT_EQ(BuildOutputFileName(c.templateText, index, services), c.path)
        << platform::Utf16ToUtf8(c.templateText);
    EXPECT_EQ(index, c.indexAfter);
    EXPECT_EQ(saves, c.indexAfter - c.index);
  }
}

// Only the template names folders: whatever the document (or the formatter)
// puts into the name stays in the folder the template gives, and a character
// no file name can hold is left out, so the name reported is the file
// written.
TEST(BuildOutputFileName, DocumentTextNeverLeavesTheTemplatesFolder) {
  struct Case {
    std::u16string templateText;
    std::u16string rendered;  // the formatter's text for the name part
    std::u16string path;
  };
  const Case cases[] = {
      {u"guests/<FAM>.txt", u"../../../../tmp/x", u"guests/.._.._.._.._tmp_x.txt"},
      {u"guests/<FAM>.txt", u"..\\..\\etc", u"guests/.._.._etc.txt"},
      {u"/var/out/<FAM>", u"/etc/passwd", u"/var/out/_etc_passwd"},
      {u"guests/<FAM>", u"..", u"guests/_"},
      {u"guests/<FAM>", u".", u"guests/_"},
      {u"guests/<FAM>", u".*.", u"guests/_"},  // ".." once "*" is gone
      {u"<FAM>", u"..", u"_"},
      {u"guests/<FAM>.txt", u"..", u"guests/_.txt"},
      {u"guests/<FAM>.txt", u"...", u"guests/....txt"},  // not a folder's name
      {u"guests/<FAM>.txt", u"C:x", u"guests/C:x.txt"},  // colons stay
      {u"a/b/<FAM>.txt", u"x{ENTER}y", u"a/b/x y.txt"},
      {u"guests/<FAM>.txt", std::u16string(u"a\0b", 3), u"guests/ab.txt"},
  };
  for (const Case& c : cases) {
    std::int32_t index = 0;
    const FileNameServices services{[&c](std::u16string_view) { return c.rendered; }, nullptr};
    EXPECT_EQ(BuildOutputFileName(c.templateText, index, services), c.path)
        << platform::Utf16ToUtf8(c.rendered);
  }
}

// The index never runs past the largest 32-bit value: it stays there, and
// its last number is used again (which a file written already refuses,
// below).
TEST(BuildOutputFileName, TheIndexStopsAtItsEnd) {
  const FileNameServices services{[](std::u16string_view name) { return std::u16string(name); },
                                  [] { ADD_FAILURE() << "an index at its end did not advance"; }};
  std::int32_t index = INT32_MAX;
  EXPECT_EQ(BuildOutputFileName(u"out/g_<FILE_IND>.txt", index, services), u"out/g_2147483647.txt");
  EXPECT_EQ(index, INT32_MAX);
  EXPECT_EQ(BuildOutputFileName(u"out/g_<FILE_IND>.txt", index, services), u"out/g_2147483647.txt");
  EXPECT_EQ(index, INT32_MAX);
}

TEST(WriteOutputFile, AppendRewriteAndFailure) {
  test::TempDir dir;
  test::RecordingDesktop desktop;
  const std::u16string path = (dir / "out.txt").u16string();
  EXPECT_TRUE(WriteOutputFile(path, u"Иван\r\n", 0, desktop));  // a missing file is created
  EXPECT_TRUE(WriteOutputFile(path, u"Doe", 0, desktop));
  EXPECT_EQ(test::ReadFileBytes(dir / "out.txt"), "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\nDoe");
  EXPECT_TRUE(WriteOutputFile(path, u"new", 1, desktop));
  EXPECT_EQ(test::ReadFileBytes(dir / "out.txt"), "new");
  EXPECT_TRUE(desktop.messages().empty());

  const std::u16string missing = (dir / "no" / "x.txt").u16string();
  EXPECT_FALSE(WriteOutputFile(missing, u"x", 0, desktop));
  ASSERT_EQ(desktop.messages().size(), 1u);
  EXPECT_EQ(desktop.messages()[0], "File Open Error: The file \"" + platform::Utf16ToUtf8(missing) +
                                       "\" can Not be opened!");
}

// A rewrite replaces the file the operator's link points to, keeps the
// file's permissions, and a numbered name is only ever a new file.
TEST(WriteOutputFile, ARewriteKeepsWhatTheOperatorArranged) {
  test::TempDir dir;
  test::RecordingDesktop desktop;
  std::filesystem::create_directory(dir / "shared");
  test::WriteFileBytes(dir / "shared" / "guests.txt", "old");
  std::filesystem::create_symlink(dir / "shared" / "guests.txt", dir / "guests.txt");
  EXPECT_TRUE(WriteOutputFile((dir / "guests.txt").u16string(), u"new", 1, desktop));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "guests.txt"));
  EXPECT_EQ(test::ReadFileBytes(dir / "shared" / "guests.txt"), "new");

  test::WriteFileBytes(dir / "private.txt", "old");
  std::filesystem::permissions(dir / "private.txt", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
  EXPECT_TRUE(WriteOutputFile((dir / "private.txt").u16string(), u"new", 1, desktop));
  EXPECT_EQ(std::filesystem::status(dir / "private.txt").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(desktop.messages().empty());

  const std::filesystem::path numbered = dir / "g_7.txt";
  EXPECT_TRUE(WriteOutputFile(numbered, u"first", 1, desktop, /*numberedName=*/true));
  test::RecordingLog log;
  EXPECT_FALSE(WriteOutputFile(numbered, u"second", 1, desktop, /*numberedName=*/true));
  EXPECT_EQ(test::ReadFileBytes(numbered), "first");
  EXPECT_EQ(desktop.messages(),
            std::vector<std::string>{"File Open Error: The file \"" + numbered.string() +
                                     "\" can Not be opened!"});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("it exists, and a numbered name never writes over a file"),
            std::string::npos)
      << log.lines()[0];
  // Appending to it is no loss: the numbered name of an appending tab appends.
  EXPECT_TRUE(WriteOutputFile(numbered, u"+", 0, desktop, /*numberedName=*/true));
  EXPECT_EQ(test::ReadFileBytes(numbered), "first+");
}

// A disk that fills during the write (a file-size limit stands in for it):
// the write is reported like a file that cannot be opened, a rewritten file
// keeps its old content whole, and an append leaves the file as it was.
TEST(WriteOutputFile, AFullDiskLosesNothingAndIsReported) {
  const std::u16string text(6013, u'x');
  struct Case {
    const char* what;
    std::int32_t savefilemode;
    std::optional<std::string> before;  // nullopt: no file yet
  };
  const Case cases[] = {
      {"rewrite", 1, "the old document\r\n"},
      {"rewrite a new file", 1, std::nullopt},
      {"append", 0, std::string(1000, 'a')},
      {"append to a new file", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::filesystem::path path = dir / "out.txt";
    if (c.before) test::WriteFileBytes(path, *c.before);
    const int outcome = test::InChildWithFileSizeLimit(4096, [&] {
      test::RecordingDesktop desktop;
      if (WriteOutputFile(path.u16string(), text, c.savefilemode, desktop)) return 1;
      const std::vector<std::string> expected{"File Open Error: The file \"" + path.string() +
                                              "\" can Not be opened!"};
      return desktop.messages() == expected ? 0 : 2;
    });
    EXPECT_EQ(outcome, 0) << c.what << ": 1 the write was taken as done, 2 not reported as such";
    if (c.before) {
      EXPECT_EQ(test::ReadFileBytes(path), *c.before) << c.what;
    } else {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // Nothing else is left behind (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              c.before ? 1 : 0)
        << c.what;
  }
}

// A device is written as a stream, as a printer or a pipe must be, never
// replaced by a file of its name.
TEST(WriteOutputFile, FailuresAreLoggedWithTheSystemsReason) {
  test::TempDir dir;
  const std::string missing = (dir / "no" / "x.txt").string();
  struct Case {
    std::string path;
    std::int32_t savefilemode;
    std::string logged;
  };
  const Case cases[] = {
      {missing, 1,
       "cannot write " + missing + ": creating a temporary file: No such file or directory"},
      {missing, 0, "cannot write " + missing + ": opening: No such file or directory"},
      {"/dev/full", 1, "cannot write /dev/full: writing: No space left on device"},
      {"/dev/full", 0, "cannot write /dev/full: writing: No space left on device"},
  };
  for (const Case& c : cases) {
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    EXPECT_FALSE(WriteOutputFile(c.path, u"text", c.savefilemode, desktop));
    ASSERT_EQ(log.lines().size(), 1u) << c.path;
    EXPECT_NE(log.lines()[0].find("Z error: " + c.logged), std::string::npos) << log.lines()[0];
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace korvane
