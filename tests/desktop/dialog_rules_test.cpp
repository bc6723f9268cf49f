/*
 * Exercises the logic of the reader, unlock, program options and file options dialogs without
 * windows. Each dialog is built from a plain value or a device list, driven through its OnOK or
 * helper functions with the field values a window would give, and checked by what it returns. The
 * unlock dialog reports its message through a recording desktop. The file options tests pin how a
 * stored file pattern is split into folder-with-extension and name fields, and how OK, typing and
 * browsing join them back into a pattern and an index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "desktop/file_options.hpp"
#include "desktop/program_options.hpp"
#include "desktop/reader_configuration.hpp"
#include "desktop/unlock_dialog.hpp"
#include "platform/common/text.hpp"
#include "support/recording_desktop.hpp"

namespace korvane {

// These printers sit in the types' namespace so that Google Test finds them by argument-dependent
// lookup. They show the UTF-16 fields as UTF-8 when an expectation fails.
void PrintTo(const FileNameFields& f, std::ostream* os) {
  *os << '"' << platform::Utf16ToUtf8(f.savePath) << "\" \"" << platform::Utf16ToUtf8(f.format)
      << '"';
}
void PrintTo(const FileOptions& o, std::ostream* os) {
  *os << '"' << platform::Utf16ToUtf8(o.filename) << "\" " << o.savefilemode << ' '
      << o.savefileind;
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The 64 COM names come first. Each device then adds its own path followed by its aliases, and a
// device with no aliases adds only its path, making 64 + 3 here.
TEST(ReaderConfiguration, OffersCom1ToCom64ThenTheDevicesPresent) {
  const ReaderConfiguration dialog = OpenReaderConfiguration(
      u"",
      {{u"/dev/ttyUSB0", {u"/dev/serial/by-id/usb-Reader_123-if00-port0"}}, {u"/dev/ttyS0", {}}});
  ASSERT_EQ(dialog.ports.size(), 64u + 3u);
  EXPECT_EQ(dialog.ports[0], u"COM1");
  EXPECT_EQ(dialog.ports[8], u"COM9");
  EXPECT_EQ(dialog.ports[9], u"COM10");
  EXPECT_EQ(dialog.ports[63], u"COM64");
  EXPECT_THAT(
      std::vector(dialog.ports.begin() + 64, dialog.ports.end()),
      ElementsAre(u"/dev/ttyUSB0", u"/dev/serial/by-id/usb-Reader_123-if00-port0", u"/dev/ttyS0"));
}

// COMn sits at index n-1, and the device path and its alias follow at 64 and 65. Matching is on
// the exact string, so a name of another case, a padded number, an unoffered port or an empty name
// selects row 0.
TEST(ReaderConfiguration, SelectsTheCurrentPortByExactNameElseTheFirst) {
  const std::vector<SerialDevice> devices = {{u"/dev/ttyACM0", {u"/dev/serial/by-id/usb-X-if00"}}};
  const struct {
    std::u16string comport;
    int selected;
  } cases[] = {
      {u"COM1", 0},   {u"COM12", 11},        {u"COM64", 63},
      {u"com12", 0},   // case counts
      {u"COM65", 0},   // not offered
      {u"COM012", 0},  // "%i" has no leading zeros
      {u"", 0},       {u"/dev/ttyACM0", 64}, {u"/dev/serial/by-id/usb-X-if00", 65},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenReaderConfiguration(c.comport, devices).selected, c.selected)
        << platform::Utf16ToUtf8(c.comport);
  }
}

// Only the exact code of the first case is accepted. A leading space or an extra trailing digit is
// refused. A fresh desktop per case shows that each refusal gives exactly one message and
// acceptance gives none.
TEST(UnlockDialog, OnlyAWrongCodeGetsTheMessage) {
  const struct {
    std::u16string code;
    bool accepted;
  } cases[] = {{u"604218", true},
               {u"604217", false},
               {u"", false},
               {u" 604218", false},
               {u"6042180", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.code));
    test::RecordingDesktop desktop;
    CUnlockDlg(desktop).OnOK(c.code);
    EXPECT_EQ(CUnlockDlg::IsOperatorCode(c.code), c.accepted);
    if (c.accepted)
      EXPECT_THAT(desktop.messages(), IsEmpty());
    else
      EXPECT_THAT(desktop.messages(), ElementsAre("Wrong Code: The entered code is invalid!"));
  }
}

TEST(ProgramOptions, OpensWithTheModesButtonAndOkTakesTheFirstChecked) {
  // Buttons in dialog order: "Show Always", "Show warnings only", "Show Never".
  const struct {
    std::int32_t mode;
    std::optional<std::int32_t> checked;
  } opening[] = {{0, 0}, {1, 1}, {2, 2}, {3, std::nullopt}, {-1, std::nullopt}};
  // Modes 0 to 2 open with a checked value equal to the mode. Any other mode, negative included,
  // opens with nothing checked.
  for (const auto& c : opening) {
    ProgramOptions options;
    options.showpopup = c.mode;
    EXPECT_EQ(CProgOptions(options).CheckedMode(), c.checked) << c.mode;
  }

  const struct {
    std::int32_t mode;
    std::array<bool, 3> buttons;
    std::int32_t taken;
  } ok[] = {
      {0, {true, false, false}, 2},  {0, {false, true, false}, 1},
      {2, {false, false, true}, 0},  {1, {false, false, false}, 1},  // none checked: as it was
      {7, {false, false, false}, 7}, {0, {false, true, true}, 1},    // the first checked counts
  };
  for (const auto& c : ok) {
    // Every other field is set to a non-default value, so the comparison proves OK changes
    // showpopup alone. On OK, the first checked button i gives mode 2 - i. With none checked, the
    // carried mode stays as it was, even the out-of-range 7.
    const ProgramOptions carried{c.mode,    1,         u"/img",   1,       30,
                                 u"colors", u"cities", u"brands", u"types"};
    CProgOptions dialog(carried);
    dialog.OnOK(c.buttons);
    ProgramOptions expected = carried;
    expected.showpopup = c.taken;
    EXPECT_EQ(dialog.Options(), expected) << c.mode << " " << c.taken;
  }
}

TEST(FileOptions, OpensThePatternAsFolderFormatAndExtension) {
  const struct {
    std::u16string filename;
    std::u16string savePath, format;
  } cases[] = {
      {u"/out/card.txt", u"/out/*.txt", u"card"},
      {u"/out/card<FILE_IND>.csv", u"/out/*.csv", u"card<FILE_IND>"},
      {u"guests.txt", u"*.txt", u"guests"},
      {u"/out/card", u"/out/*", u"card"},
      {u"/card.txt", u"/*.txt", u"card"},
      // A name that ends with its extension loses every occurrence of it.
      {u"/out/a.txt.b.txt", u"/out/*.txt", u"a.b"},
      // One that does not keeps it.
      {u"/out/.txt", u"/out/*.txt", u".txt"},
      {u"/out/v1.2/list", u"/out/v1.2/*", u"list"},
      {u"", u"*.txt", u"file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.filename));
    // The folder and extension join around "*" as savePath, and the rest of the name is the
    // format. A dot inside a folder name is not taken as an extension. An empty pattern opens as
    // "*.txt" with the format "file".
    EXPECT_EQ(CFileOptionsDlg(FileOptions{c.filename, 0, 0}).NameFields(),
              (FileNameFields{c.savePath, c.format}));
  }
  const struct {
    std::int32_t mode;
    std::int32_t index;
    bool rewrite;
    std::u16string indexText;
  } others[] = {{0, 0, false, u"0"}, {1, 12, true, u"12"}, {2, -5, false, u"-5"}};
  // Only mode 1 reads as rewrite, so 2 counts as appending like 0. The index is shown in decimal,
  // sign included.
  for (const auto& c : others) {
    const CFileOptionsDlg dialog(FileOptions{u"a.txt", c.mode, c.index});
    EXPECT_EQ(dialog.IsRewrite(), c.rewrite);
    EXPECT_EQ(dialog.IndexText(), c.indexText);
  }
}

TEST(FileOptions, OkBuildsThePatternAndTheIndexFromTheFields) {
  const struct {
    std::u16string savePath, format, index;
    std::u16string filename;
    std::int32_t savefileind;
  } cases[] = {
      {u"/out/*.txt", u"card", u"7", u"/out/card.txt", 7},
      {u"/out/", u"card", u"7", u"/out/card.txt", 7},
      {u"/out/*", u"card", u"0", u"/out/card.txt", 0},  // no extension: ".txt"
      {u"/out/*.csv", u"c<FILE_IND>", u"", u"/out/c<FILE_IND>.csv", 0},
      {u"/out/x.y/*.", u"card", u"1", u"/out/x.y/card.", 1},
      {u"*.txt", u"file", u"0a1b2", u"file.txt", 12},
      {u"/*.txt", u"card", u"-3", u"/card.txt", 3},
      {u"/out/*.txt", u"a/b\\c", u"99999999999", u"/out/abc.txt", 2147483647},
  };
  // The dialog opens on another pattern and index, so Options must come wholly from the fields,
  // while the write mode 1 is carried through. The "*" takes the format, and a folder with no "*"
  // gets the name appended. No extension becomes ".txt", but a bare trailing dot is kept. The
  // index keeps only its digits ("0a1b2" gives 12, "-3" gives 3, empty gives 0) and clamps at
  // 2147483647. Slashes in the format are dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.savePath + u" " + c.format));
    CFileOptionsDlg dialog(FileOptions{u"old.txt", 1, 5});
    dialog.OnOK({c.savePath, c.format}, c.index);
    EXPECT_EQ(dialog.Options(), (FileOptions{c.filename, 1, c.savefileind}));
  }
}

TEST(FileOptions, OpeningAndOkWithoutChangesGiveThePatternBack) {
  for (const std::u16string filename :
       {u"/out/card.txt", u"/out/card<FILE_IND>.csv", u"guests.txt", u"/card.txt"}) {
    // Splitting a pattern and joining the unchanged fields again must return the same pattern and
    // index.
    CFileOptionsDlg dialog(FileOptions{filename, 0, 3});
    dialog.OnOK(dialog.NameFields(), dialog.IndexText());
    EXPECT_EQ(dialog.Options(), (FileOptions{filename, 0, 3}));
  }
}

TEST(FileOptions, TheFormatNeverHoldsAFolderSeparator) {
  const struct {
    std::u16string typed, kept;
  } cases[] = {{u"card", u"card"}, {u"a\\b", u"ab"}, {u"../x/y", u"..xy"}, {u"\\", u""}};
  // Both slash kinds are removed, while dots stay, so "../x/y" cannot climb out of the folder but
  // keeps its "..".
  for (const auto& c : cases)
    EXPECT_EQ(CFileOptionsDlg::FilterFormat(c.typed), c.kept);
  // A CR LF pair becomes one space, as do a lone LF and a tab, and the slash is dropped.
  EXPECT_EQ(CFileOptionsDlg::FlattenFormat(u"<FAM>\r\n<NAME1>\t<FILE_IND>\n/x"),
            u"<FAM> <NAME1> <FILE_IND> x");
}

TEST(FileOptions, BrowseTakesTheChosenFilesFolderExtensionAndTitle) {
  const struct {
    std::u16string file, savePath, format;
  } cases[] = {
      {u"/home/desk/out/card.txt", u"/home/desk/out/*.txt", u"card"},
      {u"/home/desk/a.b.csv", u"/home/desk/*.csv", u"a.b"},
      {u"/home/desk/list", u"/home/desk/*.", u"list"},
      {u"/card.txt", u"/*.txt", u"card"},
      {u"/home/desk/x\\y.txt", u"/home/desk/*.txt", u"xy"},
  };
  // Only the last dot starts the extension. A file with none gives "*." so that OK keeps it
  // without one. A backslash in the chosen name is dropped from the format.
  for (const auto& c : cases)
    EXPECT_EQ(CFileOptionsDlg::FromChosenFile(c.file), (FileNameFields{c.savePath, c.format}))
        << platform::Utf16ToUtf8(c.file);
}

TEST(FileOptions, TheWriteModeFollowsTheRadioButtonsAtOnce) {
  // The write mode changes Options at once, before any OK.
  CFileOptionsDlg dialog(FileOptions{u"a.txt", 0, 0});
  dialog.OnWriteMode(1);
  EXPECT_TRUE(dialog.IsRewrite());
  EXPECT_EQ(dialog.Options().savefilemode, 1);
  dialog.OnWriteMode(0);
  EXPECT_EQ(dialog.Options().savefilemode, 0);
}

}  // namespace
}  // namespace korvane
