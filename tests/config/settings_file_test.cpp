/*
 * Drives SaveSettings and the index-file functions against real files. It checks the exact bytes
 * written for an empty record, how templates are escaped, 50 random round trips, damaged, binary
 * and huge input, a missing file, and a write cut off by a size limit. The helpers Read and
 * WriteBytes wrap SaveSettings: SetPath and SetSettings come before Write, and SetPath comes
 * before Read and GetSettings. The last test covers the three-index file's format and its lenient
 * reading.
 */
#include "config/settings_file.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "config/index_file.hpp"
#include "config/text_file.hpp"
#include "platform/common/text.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

void ExpectKey(const Hotkey& hotkey, std::uint16_t vk, std::uint16_t modifiers) {
  EXPECT_EQ(hotkey.vk, vk);
  EXPECT_EQ(hotkey.modifiers, modifiers);
}

// Ignores Read's result, so a damaged or missing file still returns whatever record SaveSettings
// holds afterwards.
tSettings Read(const std::filesystem::path& path) {
  SaveSettings file;
  file.SetPath(path);
  file.Read();
  return file.GetSettings();
}

// Returns the raw bytes, so tests can compare the exact format.
std::string WriteBytes(const tSettings& settings, const test::TempDir& dir) {
  SaveSettings file;
  file.SetPath(dir / "Settings.dat");
  file.SetSettings(settings);
  EXPECT_TRUE(file.Write());
  return test::ReadFileBytes(dir / "Settings.dat");
}

TEST(SettingsFile, AnEmptyRecordWritesEveryLineInOrder) {
  test::TempDir dir;
  // A byte-order mark comes first and every line ends in CR LF. The tags come in a fixed order,
  // with an empty tablist, and an unset shortcut is written as None and 0,0.
  EXPECT_EQ(WriteBytes(tSettings(), dir),
            "\xEF\xBB\xBF<version>1</version>\r\n<comport></comport>\r\n<cyrname>0</cyrname>\r\n"
            "<ucase>0</ucase>\r\n<charset>0</charset>\r\n<msgexp>0</msgexp>\r\n"
            "<multiform>0</multiform>\r\n<activetab>0</activetab>\r\n<imgsave>0</imgsave>\r\n"
            "<imgsavepath></imgsavepath>\r\n<imgdoublescan>0</imgdoublescan>\r\n"
            "<imgdoublescantimeout>0</imgdoublescantimeout>\r\n<showpopup>0</showpopup>\r\n"
            "<colorlistfilename></colorlistfilename>\r\n<citylistfilename></citylistfilename>\r\n"
            "<carbrandlistfilename></carbrandlistfilename>\r\n"
            "<vehicletypelistfilename></vehicletypelistfilename>\r\n"
            "<scanhotname>None</scanhotname>\r\n<scanhotval>0,0</scanhotval>\r\n"
            "<tablist>\r\n</tablist>\r\n");
}

TEST(SettingsFile, TemplatesAreEscapedAndKeepTheirLineBreaks) {
  test::TempDir dir;
  tSettings settings;
  settings.tablist.Add();
  Tab tab = settings.tablist.Get(0);
  tab.data = u"<FAM>\r\na/>b";
  tab.hotkey.SetKey(0x70, 3);
  tab.hotkey.text = u"Ctrl + Shift + F1";
  settings.tablist.Set(0, tab);
  const std::string bytes = WriteBytes(settings, dir);
  // "<FAM>" is written as "<FAM/>", "a/>b" as "a//>b", and the template's CR LF as CR CR LF.
  // Reading then gives back the same tab.
  EXPECT_NE(bytes.find("<data><FAM/>\r\r\na//>b</data>\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<hotval>112,3</hotval>"), std::string::npos);
  EXPECT_EQ(Read(dir / "Settings.dat").tablist.Get(0), tab);
}

// Records of every kind survive a write and a read exactly.
TEST(SettingsFile, RoundTripsVariedRecords) {
  test::TempDir dir;
  std::mt19937 random(42);
  // The pieces hold the characters escaping touches, every line ending, non-ASCII letters and the
  // closing tags the reader looks for.
  const std::u16string pieces[] = {u"<",       u">",      u"/>",   u"//",    u"\r\n",
                                   u"\n",      u"\r",     u"Иван", u"{TAB}", u" ",
                                   u"</data>", u"<elem>", u"&",    u"€",     u"x"};
  // Each call joins 0 to 11 random pieces.
  const auto text = [&] {
    std::u16string t;
    for (int i = static_cast<int>(random() % 12); i > 0; --i)
      t += pieces[random() % std::size(pieces)];
    return t;
  };
  for (int round = 0; round < 50; ++round) {
    tSettings settings;
    settings.comport = text();
    settings.cyrname = static_cast<std::int32_t>(random() % 3);
    settings.ucase = static_cast<std::int32_t>(random() % 3);
    settings.showpopup = static_cast<std::int32_t>(random() % 1000);
    settings.imgsavepath = text();
    settings.vehicletypelistfilename = text();
    settings.scanhotkey.SetKey(static_cast<std::uint16_t>(random()),
                               static_cast<std::uint16_t>(random() % 16));
    settings.scanhotkey.text = text() + u"x";
    for (int i = static_cast<int>(random() % 5); i > 0; --i) {
      settings.tablist.Add();
      Tab tab;
      tab.name = text();
      tab.data = text();
      tab.filename = text();
      tab.savefile = static_cast<std::int32_t>(random() % 4);
      tab.savefilemode = static_cast<std::int32_t>(random() % 2);
      tab.dbpassword = text();
      tab.hotkey.SetKey(static_cast<std::uint16_t>(random() % 256), 2);
      tab.hotkey.text = u"k" + text();
      settings.tablist.Set(settings.tablist.Count() - 1, tab);
    }
    // May point past the last tab, since a value out of range is kept as written.
    settings.tablist.SetActiveTab(static_cast<std::int32_t>(random() % 5));
    WriteBytes(settings, dir);
    // The seed is fixed, so a failing round, printed here, can be reproduced.
    EXPECT_EQ(Read(dir / "Settings.dat"), settings) << round;
  }
}

TEST(SettingsFile, DamagedFilesReadAsFarAsTheyGo) {
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const tSettings&)> check;
  };
  // ",6,9" gives vk 0 and modifiers 69: the second comma is dropped and the digits join. 65537
  // wraps to 1, that is 65537 mod 65536. A missing closing tag loses comport, but the scan goes on
  // to cyrname.
  const Case cases[] = {
      {"activetab -1 reads as 1", "<activetab>-1</activetab>",
       [](const tSettings& s) { EXPECT_EQ(s.tablist.activetab(), 1); }},
      {"activetab out of range stays",
       "<activetab>5</activetab><tablist><elem><name>a</name></elem></tablist>",
       [](const tSettings& s) { EXPECT_EQ(s.tablist.activetab(), 5); }},
      {"ucase before cyrname is lost", "<ucase>2</ucase><cyrname>1</cyrname>",
       [](const tSettings& s) {
         EXPECT_EQ(s.cyrname, 1);
         EXPECT_EQ(s.ucase, 0);
       }},
      {"an empty element ends the list",
       "<tablist><elem><name>a</name></elem><elem></elem><elem><name>c</name></elem></tablist>",
       [](const tSettings& s) { EXPECT_EQ(s.tablist.Count(), 1); }},
      {"scanhotval 112,3", "<scanhotname>F1</scanhotname><scanhotval>112,3</scanhotval>",
       [](const tSettings& s) { ExpectKey(s.scanhotkey, 112, 3); }},
      {"scanhotval 112", "<scanhotval>112</scanhotval>",
       [](const tSettings& s) { ExpectKey(s.scanhotkey, 112, 0); }},
      {"scanhotval ,6 and a second comma", "<scanhotval>,6,9</scanhotval>",
       [](const tSettings& s) { ExpectKey(s.scanhotkey, 0, 69); }},
      {"scanhotval wraps at 16 bits", "<scanhotval>65537,1</scanhotval>",
       [](const tSettings& s) { EXPECT_EQ(s.scanhotkey.vk, 1); }},
      {"a closing tag missing", "<comport>COM1<cyrname>2</cyrname>",
       [](const tSettings& s) {
         EXPECT_EQ(s.comport, u"");
         EXPECT_EQ(s.cyrname, 2);
       }},
      {"no </tablist>: complete tabs are kept",
       "<tablist>\n<elem>\n<name>a</name>\n</elem>\n<elem>\n<name>b</name>\n</"
       "elem>\n<elem>\n<name>c",
       [](const tSettings& s) {
         ASSERT_EQ(s.tablist.Count(), 2);
         EXPECT_EQ(s.tablist.Get(1).name, u"b");
       }},
      {"huge numbers saturate", "<cyrname>99999999999999999999</cyrname>",
       [](const tSettings& s) { EXPECT_EQ(s.cyrname, 2147483647); }},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    test::WriteFileBytes(dir / "Settings.dat", c.text);
    SCOPED_TRACE(c.what);
    c.check(Read(dir / "Settings.dat"));
  }
}

TEST(SettingsFile, BinaryAndHugeFilesNeverCrash) {
  test::TempDir dir;
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    // Random bytes, 0 to 4999 of them. Even rounds start with a mark and an open list, so the tab
    // parser sees the garbage too. The only requirement is that Read returns.
    std::string bytes(static_cast<size_t>(random() % 5000), '\0');
    for (char& b : bytes)
      b = static_cast<char>(random());
    if (round % 2 == 0) bytes = "\xEF\xBB\xBF<tablist><elem>" + bytes;
    test::WriteFileBytes(dir / "Settings.dat", bytes);
    Read(dir / "Settings.dat");
  }
  // 20000 tabs of 141 bytes each, about 2.8 MB with no mark; all of them must be read.
  std::string huge = "<tablist>";
  for (int i = 0; i < 20000; ++i)
    huge += "<elem><name>t</name><data>" + std::string(100, 'x') + "</data></elem>\n";
  test::WriteFileBytes(dir / "Settings.dat", huge + "</tablist>");
  EXPECT_EQ(Read(dir / "Settings.dat").tablist.Count(), 20000);
}

TEST(SettingsFile, AMissingFileGivesDefaultsAndKeepsTheWorkdir) {
  test::TempDir dir;
  SaveSettings file;
  tSettings settings;
  settings.workdir = u"/opt/korvane/";
  settings.cyrname = 2;
  file.SetSettings(settings);
  file.SetPath(dir / "none.dat");
  // Read reports failure and resets the record to defaults, so cyrname drops to 0 while workdir is
  // kept.
  EXPECT_FALSE(file.Read());
  EXPECT_EQ(file.GetSettings().workdir, u"/opt/korvane/");
  EXPECT_EQ(file.GetSettings().cyrname, 0);
}

// A write that cannot complete (here: a file-size limit, as a full disk
// would) leaves the old file exactly as it was, and no temporary file.
TEST(SettingsFile, AFailedWriteLeavesTheOldFile) {
  test::TempDir dir;
  tSettings old;
  old.comport = u"COM7";
  WriteBytes(old, dir);
  const std::string before = test::ReadFileBytes(dir / "Settings.dat");

  // The limit applies only in the forked child. With SIGXFSZ ignored, writing past 512 bytes fails
  // with an error instead of killing the process. The 5000-character comport goes past the limit.
  // The child exits 0 when Write fails and 1 when it claims success.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    tSettings big;
    big.comport = std::u16string(5000, u'x');
    SaveSettings file;
    file.SetPath(dir / "Settings.dat");
    file.SetSettings(big);
    _exit(file.Write() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
  EXPECT_EQ(test::ReadFileBytes(dir / "Settings.dat"), before);
  // Only Settings.dat may remain in the folder, so no temporary file is left behind.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

TEST(IndexFile, ThreeIndicesTaggedAndTolerant) {
  test::TempDir dir;
  // With no index file, every index is zero.
  EXPECT_EQ(ReadIndexFile(dir.path()), FileIndices{});
  ASSERT_TRUE(WriteIndexFile(dir.path(), {7, 12, 3}));
  EXPECT_EQ(test::ReadFileBytes(dir / "CurrentInd.ini"),
            "\xEF\xBB\xBF<savefileind>7</savefileind>\r\n<jpegind>12</jpegind>\r\n"
            "<jpegind2>3</jpegind2>\r\n");
  EXPECT_EQ(ReadIndexFile(dir.path()), (FileIndices{7, 12, 3}));
  test::WriteFileBytes(dir / "CurrentInd.ini", "<jpegind>4</jpegind>");
  // Tags that are missing start at 0.
  EXPECT_EQ(ReadIndexFile(dir.path()), (FileIndices{0, 4, 0}));
  test::WriteFileBytes(dir / "CurrentInd.ini", "<savefileind>-5</savefileind>");
  EXPECT_EQ(ReadIndexFile(dir.path()).savefileind, 5);
}

}  // namespace
}  // namespace korvane
