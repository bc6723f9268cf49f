/*
 * Checks how the options file is built and written. Single characters are narrowed to one byte
 * each, and the settings become a header of KEY=value lines ahead of the template text. The file
 * is written under a lock file in the given folder. The write tests cover replacing an existing
 * file, a symbolic link in its place, a missing folder and a lock held elsewhere; each failure
 * must leave the operator one message and the log one line naming the cause.
 */
#include "output/options_file.hpp"

#include <gtest/gtest.h>

#include "output/single_byte.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

TEST(ToSingleByte, BulgarianLettersToWindows1251) {
  struct Case {
    char16_t c;
    std::uint8_t byte;
  };
  // Code points up to 1000 keep their low byte, so U+03E8 gives 0xE8 and U+0141 (321) gives 0x41.
  // Bulgarian Cyrillic moves to its Windows-1251 byte, for example А to 0xC0. Anything else above
  // 1000 becomes '?'.
  const Case cases[] = {
      {u'A', 'A'},
      {u'\u00E9', 0xE9},
      {u'\u03E8', 0xE8},  // up to 1000: the low byte
      {u'\u0141', 0x41},  // loses its upper bits
      {u'А', 0xC0},
      {u'Ъ', 0xDA},
      {u'а', 0xE0},
      {u'ъ', 0xFA},
      {u'Ь', 0xDC},
      {u'Ю', 0xDE},
      {u'Я', 0xDF},
      {u'ь', 0xFC},
      {u'ю', 0xFE},
      {u'я', 0xFF},
      // Not Bulgarian, above 1000: a question mark.
      {u'\u03E9', '?'},
      {u'Ы', '?'},
      {u'Э', '?'},
      {u'Ё', '?'},
      {u'ы', '?'},
      {u'€', '?'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToSingleByte(c.c), c.byte) << int(c.c);
}

TEST(OptionsFileContent, HeaderThenTextWithCrLfLineBreaks) {
  tSettings settings;
  // The header names differ from the fields: cyrname is written as CHARSET and charset as ANSI, so
  // CHARSET=2 here comes from cyrname.
  settings.cyrname = 2;
  settings.ucase = 1;
  settings.charset = 0;
  settings.msgexp = 0;
  // CRLF and the pair LF CR each become one CRLF, and the letters become single bytes: А 0xC0, н
  // 0xED, я 0xFF.
  EXPECT_EQ(OptionsFileContent(settings, u"Аня\r\n<FAM>\n\rя"),
            "CHARSET=2\r\nUCASE=1\r\nANSI=0\r\nMSGEXP=0\r\nDATA:\r\n"
            "\xC0\xED\xFF\r\n<FAM>\r\n\xFF");
}

TEST(WriteOptionsFile, ReplacesTheFileInTheFolder) {
  test::TempDir dir;
  // The old file is far longer than the new content, so leftover bytes would show if it were
  // written over in place rather than replaced.
  test::WriteFileBytes(dir / "Options.ini", std::string(5000, 'x'));
  test::RecordingDesktop desktop;
  tSettings settings;
  settings.msgexp = 1;
  ASSERT_TRUE(WriteOptionsFile(settings, u"<DOB>", dir.path(), desktop));
  EXPECT_EQ(test::ReadFileBytes(dir / "Options.ini"),
            "CHARSET=0\r\nUCASE=0\r\nANSI=0\r\nMSGEXP=1\r\nDATA:\r\n<DOB>");
  EXPECT_TRUE(desktop.messages().empty());
}

TEST(WriteOptionsFile, APlantedLinkIsReplacedNotFollowed) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "victim", "keep");
  // Options.ini is a link to another file; the write must put a plain file in its place and leave
  // the target's bytes untouched.
  std::filesystem::create_symlink(dir / "victim", dir / "Options.ini");
  test::RecordingDesktop desktop;
  ASSERT_TRUE(WriteOptionsFile(tSettings(), u"<FAM>", dir.path(), desktop));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "Options.ini"));
  EXPECT_EQ(test::ReadFileBytes(dir / "victim"), "keep");
  EXPECT_EQ(test::ReadFileBytes(dir / "Options.ini"),
            "CHARSET=0\r\nUCASE=0\r\nANSI=0\r\nMSGEXP=0\r\nDATA:\r\n<FAM>");
}

TEST(WriteOptionsFile, AFolderThatCannotBeWrittenIsReported) {
  test::TempDir dir;
  test::RecordingDesktop desktop;
  test::RecordingLog log;
  EXPECT_FALSE(WriteOptionsFile(tSettings(), u"", dir / "missing", desktop));
  ASSERT_EQ(desktop.messages().size(), 1u);
  EXPECT_EQ(desktop.messages()[0], "File Open Error: The file \"Options.ini\" can Not be opened!");
  // Beside the operator's message, the log says why.
  ASSERT_EQ(log.lines().size(), 1u);
  // The lock file is opened before Options.ini, so a missing folder is logged as a failure to open
  // the lock file at that path.
  EXPECT_NE(log.lines()[0].find("Z error: cannot open the lock file " +
                                (dir / "missing" / kOptionsLockFileName).string() +
                                ": No such file or directory"),
            std::string::npos)
      << log.lines()[0];
}

// Another writer holds Options.ini (and does not let go in time): our
// write fails as a write that cannot be done, and never waits for ever.
TEST(WriteOptionsFile, ALockThatCannotBeTakenIsReported) {
  test::TempDir dir;
  std::string error;
  // The test takes the lock itself with no wait and keeps it for its whole scope.
  const auto held =
      platform::FileLock::Acquire(dir / kOptionsLockFileName, std::chrono::milliseconds(0), error);
  ASSERT_TRUE(held.Held()) << error;
  test::RecordingDesktop desktop;
  test::RecordingLog log;
  EXPECT_FALSE(
      LockedOptionsFile(dir.path(), std::chrono::milliseconds(0)).Write(tSettings(), u"", desktop));
  EXPECT_EQ(
      desktop.messages(),
      std::vector<std::string>{"File Open Error: The file \"Options.ini\" can Not be opened!"});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Z error: cannot lock " + (dir / kOptionsLockFileName).string() +
                                ": held by another process (waited 0 ms)"),
            std::string::npos)
      << log.lines()[0];
  // Nothing is written when the lock was not taken.
  EXPECT_FALSE(std::filesystem::exists(dir / "Options.ini"));
}

}  // namespace
}  // namespace korvane
