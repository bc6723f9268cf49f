// What the loaders of Settings.dat and CurrentInd.ini report about files
// they could not read whole: the values stay as the file rules give them,
// and the report says what was ignored.
#include <gtest/gtest.h>

#include <functional>

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "platform/common/text.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using Notes = std::vector<std::string>;

// Only name and vk differ between tabs. That makes lines such as <hotval>71,2</hotval> unique to
// one tab ("Form"), so Replace can aim at that tab alone.
Tab NamedTab(std::u16string name, std::uint16_t vk) {
  Tab tab;
  tab.name = std::move(name);
  tab.data = u"<FAM>{TAB}<NAME1>\r\n";
  tab.savefile = 1;
  tab.filename = u"out_<FILE_IND>.txt";
  tab.hotkey.SetKey(vk, 2);
  tab.hotkey.text = u"Ctrl + F";
  return tab;
}

// A record with three tabs, as the program saves it.
tSettings ThreeTabs() {
  tSettings s;
  s.comport = u"COM3";
  s.ucase = 1;
  s.showpopup = 2;
  s.scanhotkey.SetKey(112, 3);
  s.scanhotkey.text = u"F1";
  for (const Tab& tab : {NamedTab(u"Guests", 70), NamedTab(u"Form", 71), NamedTab(u"Log", 72)}) {
    // Add appends a default tab, and Set then fills that last slot.
    s.tablist.Add();
    s.tablist.Set(s.tablist.Count() - 1, tab);
  }
  // Active tab 1 makes the file hold "<activetab>1<", which one damaged case rewrites.
  s.tablist.SetActiveTab(1);
  return s;
}

// The serialized text of ThreeTabs: every damaged case below is an edit of it.
std::u16string Good() {
  return SettingsText(ThreeTabs());
}

// Replaces the first match. A needle that is not found fails the test and leaves the text
// unchanged, so the other cases still run.
std::u16string Replace(std::u16string text, std::u16string_view what, std::u16string_view with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, text.npos) << platform::Utf16ToUtf8(what);
  if (at != text.npos) text.replace(at, what.size(), with);
  return text;
}

// Matches from the end. All three tabs share "<savefile>1<", so this edits tab 2 "Log" only.
std::u16string ReplaceLast(std::u16string text, std::u16string_view what,
                           std::u16string_view with) {
  const size_t at = text.rfind(what);
  EXPECT_NE(at, text.npos) << platform::Utf16ToUtf8(what);
  if (at != text.npos) text.replace(at, what.size(), with);
  return text;
}

// The text up to and including the first `what`.
std::u16string CutAfter(const std::u16string& text, std::u16string_view what) {
  const size_t at = text.find(what);
  EXPECT_NE(at, text.npos) << platform::Utf16ToUtf8(what);
  return text.substr(0, at == text.npos ? text.size() : at + what.size());
}

// Returns the offset just past the (n+1)th "</elem>", 7 being that tag's length. n = 1 keeps tabs
// 0 and 1.
size_t NthElementEnd(const std::u16string& text, int n) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i)
    at = text.find(u"</elem>", at) + 7;
  return at;
}

// Each case parses its text and checks the notes and the number of tabs read.
TEST(SettingsLoadReport, SaysWhatOfADamagedTextWasIgnored) {
  const std::u16string good = Good();
  struct Case {
    const char* what;
    std::u16string text;
    Notes notes;
    int tabs;  // the tabs read
  };
  // The parser takes tags in the order they are written. A tag ahead of its place counts as
  // missing, and its default is used. A cut keeps only the tabs it finished, so a cut 20
  // characters into tab 2 reports the same as a cut right after tab 1. An empty <elem> ends the
  // list unless it is the last. A lost </elem> swallows the next tab. A leading minus reads as the
  // bare number, and overlarge numbers stop at 2147483647.
  const Case cases[] = {
      {"a file as the program writes it", good, {}, 3},
      {"a file without its version line loses nothing",
       Replace(good, u"<version>1</version>\n", u""),
       {},
       3},
      {"an empty file", u"", {"is empty; the defaults are used"}, 0},
      {"not a settings file",
       u"PK\u0003\u0004 [Content_Types].xml word/document.xml\n",
       {"holds none of the settings' tags; the defaults are used"},
       0},
      {"cut in the top part",
       CutAfter(good, u"</showpopup>\n"),
       {"truncated after <showpopup>; the defaults are used for the rest"},
       0},
      {"cut right after the list opens",
       CutAfter(good, u"<tablist>\n"),
       {"truncated before the first tab; no tabs are read"},
       0},
      {"cut after a complete tab",
       good.substr(0, NthElementEnd(good, 1)),
       {"truncated after tab 1 (2 tabs read); the defaults are used for the rest"},
       2},
      {"cut inside a tab",
       good.substr(0, NthElementEnd(good, 1) + 20),
       {"truncated after tab 1 (2 tabs read); the defaults are used for the rest"},
       2},
      {"a tag before the one it should follow",
       Replace(good, u"<cyrname>0</cyrname>\n<ucase>1</ucase>\n",
               u"<ucase>1</ucase>\n<cyrname>0</cyrname>\n"),
       {"<ucase> missing or out of order; its default is used"},
       3},
      {"two lines lost",
       Replace(good, u"<msgexp>0</msgexp>\n<multiform>0</multiform>\n", u""),
       {"<msgexp>, <multiform> missing or out of order; their defaults are used"},
       3},
      {"numbers that read as other numbers",
       Replace(Replace(good, u"<activetab>1<", u"<activetab>-1<"), u"<cyrname>0<",
               u"<cyrname>abc<"),
       {"<cyrname> \"abc\" is read as 0", "<activetab> \"-1\" is read as 1"},
       3},
      {"a number beyond 32 bits",
       Replace(good, u"<showpopup>2<", u"<showpopup>99999999999<"),
       {"<showpopup> \"99999999999\" is read as 2147483647"},
       3},
      {"a shortcut value that is no pair of numbers",
       Replace(good, u"<scanhotval>112,3<", u"<scanhotval>F1<"),
       {"<scanhotval> \"F1\" is read as 1,0"},
       3},
      {"a tab lacking a line",
       Replace(good, u"<hotval>71,2</hotval>\n", u""),
       {"tab 1 \"Form\": <hotval> missing or out of order; its default is used"},
       3},
      {"a tab value that reads as another number",
       ReplaceLast(good, u"<savefile>1<", u"<savefile>one<"),
       {"tab 2 \"Log\": <savefile> \"one\" is read as 0"},
       3},
      {"an empty tab ends the list",
       good.substr(0, NthElementEnd(good, 0)) + u"\n<elem></elem>" +
           good.substr(NthElementEnd(good, 0)),
       {"tab 1 is empty and ends the list; the 2 tabs after it are ignored"},
       1},
      {"an empty tab at the end loses nothing",
       ReplaceLast(good, u"</tablist>", u"<elem></elem>\n</tablist>"),
       {},
       3},
      {"a tab whose end is lost swallows the next",
       Replace(good, u"<hotval>70,2</hotval>\n</elem>\n", u"<hotval>70,2</hotval>\n"),
       {"tab 0 \"Guests\" lacks its </elem>; the tab after it is lost"},
       2},
      {"the last tab without its end in a closed list",
       Replace(good, u"<hotval>72,2</hotval>\n</elem>\n", u"<hotval>72,2</hotval>\n"),
       {"tab 2 lacks its </elem> and is ignored"},
       2},
      {"a lost line and a cut, in the order of the file",
       Replace(good.substr(0, NthElementEnd(good, 0)), u"<charset>0</charset>\n", u""),
       {"<charset> missing or out of order; its default is used",
        "truncated after tab 0 (1 tab read); the defaults are used for the rest"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stale note must be gone afterwards, so the parser has to replace the vector rather than
    // append to it.
    Notes notes = {"left over from before"};
    const tSettings read = ParseSettingsText(c.text, &notes);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(read.tablist.Count(), c.tabs);
  }
  // A good file reads back as the record that was written.
  Notes notes;
  // Beyond the report, a good file must parse to a record equal to the one that was written.
  EXPECT_EQ(ParseSettingsText(good, &notes), ThreeTabs());
}

// The files themselves: missing, not a file, failing to read.
TEST(LoadReport, FilesThatCannotBeReadGiveDefaultsAndSayWhy) {
  // make puts something at a file's path. found is the report's expected value, and an empty note
  // means none is expected.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    bool found;
    std::string settingsNote, indexNote;  // empty: none
  };
  // Returns a maker that puts a symbolic link to target at the given path.
  const auto linkTo = [](const char* target) {
    return [target](const std::filesystem::path& file) {
      std::filesystem::create_symlink(target, file);
    };
  };
  // A dangling link reads as not found, like a missing file. A folder or /proc/self/mem is found
  // but unreadable, and the note carries the system's error text.
  const Case cases[] = {
      {"missing", [](const std::filesystem::path&) {}, false, "", ""},
      {"a link to nothing", linkTo("/nonexistent/file"), false, "", ""},
      {"a folder",
       [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }, true,
       "cannot be read: Is a directory; the defaults are used",
       "cannot be read: Is a directory; every index starts at 0"},
      // Reading a process's memory at offset 0 fails with an I/O error.
      {"an I/O error", linkTo("/proc/self/mem"), true,
       "cannot be read: Input/output error; the defaults are used",
       "cannot be read: Input/output error; every index starts at 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    // The same kind of entry goes in place of both files.
    c.make(dir / kSettingsFileName);
    c.make(dir / kIndexFileName);

    SaveSettings settings;
    tSettings before;
    // cyrname 2 must fall back to 0 after the failed read, while workdir must survive.
    before.workdir = u"/desk/";
    before.cyrname = 2;
    settings.SetSettings(before);
    settings.SetPath(dir / kSettingsFileName);
    // found starts inverted and a stale note is present, so Read has to set both fields itself.
    LoadReport settingsReport{.found = !c.found, .ignored = {"left over"}};
    EXPECT_FALSE(settings.Read(&settingsReport));
    EXPECT_EQ(settingsReport.found, c.found);
    EXPECT_EQ(settingsReport.ignored, c.settingsNote.empty() ? Notes{} : Notes{c.settingsNote});
    tSettings defaults;
    defaults.workdir = u"/desk/";
    EXPECT_EQ(settings.GetSettings(), defaults);

    LoadReport indexReport{.found = !c.found, .ignored = {"left over"}};
    // An unreadable index file gives all three indices as zero.
    EXPECT_EQ(ReadIndexFile(dir.path(), &indexReport), FileIndices{});
    EXPECT_EQ(indexReport.found, c.found);
    EXPECT_EQ(indexReport.ignored, c.indexNote.empty() ? Notes{} : Notes{c.indexNote});
  }
}

// A Settings.dat saved by an editor that leaves the byte-order mark out is
// read in the ANSI code page, as every file without a mark is: its Cyrillic
// templates come out as other letters. The report says so; files in the
// ANSI code page, with a mark, or of ASCII alone are read right and say
// nothing.
TEST(SettingsLoadReport, UTF8WithoutItsByteOrderMarkIsTold) {
  // Serializes the good record with "@" in place of the first tab's name, so withName can put any
  // bytes there.
  const std::string before = platform::Utf16ToUtf8(Replace(Good(), u"Guests", u"@"));
  const size_t at = before.find('@');
  const auto withName = [&](const std::string& name) {
    return before.substr(0, at) + name + before.substr(at + 1);
  };
  const std::string note =
      "is UTF-8 without a byte-order mark, so it is read in the ANSI code page and its letters "
      "beyond ASCII come out wrong; save it as UTF-8 with a byte-order mark";
  struct Case {
    const char* what;
    std::string bytes;
    bool told;
  };
  // Only a name that decodes as UTF-8 in a file without a mark is reported. A lead byte without
  // its continuation does not count as UTF-8.
  const Case cases[] = {
      {"UTF-8 without a mark", withName("\xD0\x93\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8"), true},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + withName("\xD0\x93\xD0\xBE\xD1\x81\xD1\x82\xD0\xB8"),
       false},
      {"the ANSI code page", withName("\xC3\xEE\xF1\xF2\xE8"), false},
      // A lead byte whose sequence is cut short is no UTF-8.
      {"ANSI that begins like UTF-8", withName("\xD0\xE0"), false},
      {"ASCII alone", withName("Guests"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::WriteFileBytes(dir / kSettingsFileName, c.bytes);
    SaveSettings settings;
    settings.SetPath(dir / kSettingsFileName);
    LoadReport report;
    // Read succeeds and all three tabs load in every case; only the note differs.
    EXPECT_TRUE(settings.Read(&report));
    EXPECT_EQ(report.ignored, c.told ? Notes{note} : Notes{});
    EXPECT_EQ(settings.GetSettings().tablist.Count(), 3);
  }
}

TEST(IndexLoadReport, SaysWhatOfADamagedFileWasIgnored) {
  struct Case {
    const char* what;
    std::string bytes;
    FileIndices indices;
    Notes notes;
  };
  // A minus sign reads as the number without it, blanks around digits are ignored, and a cut tag
  // counts as missing. A mark followed only by a line break counts as empty.
  const Case cases[] = {
      {"as the program writes it",
       "\xEF\xBB\xBF<savefileind>7</savefileind>\r\n<jpegind>12</jpegind>\r\n"
       "<jpegind2>3</jpegind2>\r\n",
       {7, 12, 3},
       {}},
      {"only the image index",
       "<jpegind>4</jpegind>",
       {0, 4, 0},
       {"<savefileind>, <jpegind2> missing or out of order; they start at 0"}},
      {"the last line cut short",
       "<savefileind>7</savefileind>\n<jpegind>12</jpegind>\n<jpegi",
       {7, 12, 0},
       {"<jpegind2> missing or out of order; it starts at 0"}},
      {"a minus sign",
       "<savefileind>-5</savefileind><jpegind>0</jpegind><jpegind2>0</jpegind2>",
       {5, 0, 0},
       {"<savefileind> \"-5\" is read as 5"}},
      {"blanks around a number are fine",
       "<savefileind> 5 </savefileind><jpegind>0</jpegind><jpegind2>0</jpegind2>",
       {5, 0, 0},
       {}},
      {"empty", "\xEF\xBB\xBF\r\n", {0, 0, 0}, {"is empty; every index starts at 0"}},
      {"not an index file",
       "[Indices]\nsavefileind=7\n",
       {0, 0, 0},
       {"holds none of its tags; every index starts at 0"}},
  };
  // Each case writes its bytes as the index file, then checks the indices, that the file was
  // found, and the notes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    test::WriteFileBytes(dir / kIndexFileName, c.bytes);
    LoadReport report;
    EXPECT_EQ(ReadIndexFile(dir.path(), &report), c.indices);
    EXPECT_TRUE(report.found);
    EXPECT_EQ(report.ignored, c.notes);
  }
}

}  // namespace
}  // namespace korvane
