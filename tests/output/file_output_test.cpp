#include "output/file_output.hpp"

#include <gtest/gtest.h>

#include "platform/common/text.hpp"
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

TEST(WriteOutputFile, FailuresAreLoggedWithTheSystemsReason) {
  test::TempDir dir;
  struct Case {
    std::string path;
    std::string logged;
  };
  const Case cases[] = {
      {(dir / "no" / "x.txt").string(),
       "cannot open " + (dir / "no" / "x.txt").string() + ": No such file or directory"},
      {"/dev/full", "cannot write /dev/full: No space left on device"},  // a full disk
  };
  for (const Case& c : cases) {
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    EXPECT_FALSE(WriteOutputFile(platform::Utf8ToUtf16(c.path), u"text", 1, desktop));
    ASSERT_EQ(log.lines().size(), 1u) << c.path;
    EXPECT_NE(log.lines()[0].find("Z error: " + c.logged), std::string::npos) << log.lines()[0];
  }
}

}  // namespace
}  // namespace korvane
