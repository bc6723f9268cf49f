/*
 * Drives the main window's logic, CKorvaneDlg, and its compact window, CModeless, over fake views,
 * recording hot keys, a recording reader link and a program folder in a temporary directory. A
 * test writes the settings or index file first if it needs one, calls Start to build the window
 * and run its initialisation, then calls its handlers as the toolkit would and checks the fake
 * view, the recorded logs and the files on disk. Time is the fixture's now_, read through a
 * callback, so timer handlers are called directly with the clock set by hand. Compact window tests
 * open it from the tray and link it to the fake view so that closing from either side is seen.
 */
#include "desktop/korvane_dlg.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "desktop/fake_compact_window_view.hpp"
#include "desktop/fake_main_window_view.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/settings_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using platform::Utf16ToUtf8;
using test::FakeCompactWindowView;
using test::FakeMainWindowView;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Calls are logged in order; Register logs how many tabs the settings hold, and SettleStep returns
// settling so a test decides whether the settle timer keeps running.
class RecordingHotKeys : public MainWindowHotKeys {
 public:
  void Reset() override { log.push_back("reset"); }
  void Register(SettingsRecord& settings) override {
    log.push_back("register " + std::to_string(settings.CopyTabList().Count()));
  }
  void OnHotKey(std::uint16_t id) override { log.push_back("hot key " + std::to_string(id)); }
  bool SettleStep(HotKeyWindow&) override {
    log.push_back("settle");
    return settling;
  }
  bool settling = false;
  std::vector<std::string> log;
};

class CountingPresence : public PresencePoll {
 public:
  void Poll() override { ++polls; }
  int polls = 0;
};

// Status texts are kept in UTF-8; the tray icon, popups and beeps are ignored.
class RecordingStatusDisplay : public StatusDisplay {
 public:
  void SetStatusText(std::u16string_view text) override { texts.push_back(Utf16ToUtf8(text)); }
  void SetTrayIcon(TrayIcon) override {}
  void HidePopup(PopupKind) override {}
  void ShowPopup(PopupKind, std::u16string_view, int, int, int) override {}
  void Beep(int, int) override {}
  std::vector<std::string> texts;
};

// A program folder, a window over a fake view, a manual clock, and a log of
// what the reader link and the waits were asked, in order.
class MainWindow : public ::testing::Test {
 protected:
  // The link writes into the fixture's link_ log, the same vector the wait callback writes to, so
  // connects, disconnects and waits show up in one sequence.
  class RecordingLink : public ReaderControl {
   public:
    explicit RecordingLink(std::vector<std::string>& log) : log_(log) {}
    void ConnectReader() override { log_.push_back("connect"); }
    void DisconnectReader() override { log_.push_back("disconnect"); }
    void ReconnectReader() override { log_.push_back("reconnect"); }

   private:
    std::vector<std::string>& log_;
  };

  // The services hand the window the hot keys in use, the presence poll, a factory for the reader
  // link, the clock now_, a wait that only logs its milliseconds, and the temporary folder as the
  // program folder. Files must be written before Start, since OnInitDialog reads them here.
  void Start() {
    window_ = std::make_unique<CKorvaneDlg>(
        view_, reading_, desktop_, display_,
        MainWindowServices{*hotKeysInUse_, presence_,
                           [this] { return std::make_unique<RecordingLink>(link_); },
                           [this] { return now_; },
                           [this](int ms) { link_.push_back("wait " + std::to_string(ms)); },
                           [this] { return folder_.path(); }});
    window_->OnInitDialog();
  }
  void WriteSettings(const tSettings& settings) {
    SaveSettings file;
    file.SetPath(folder_ / kSettingsFileName);
    file.SetSettings(settings);
    ASSERT_TRUE(file.Write());
  }
  // Reads what is on disk now, not the window's copy, so tests can tell saved changes from pending
  // ones.
  tSettings SavedSettings() {
    SaveSettings file;
    file.SetPath(folder_ / kSettingsFileName);
    EXPECT_TRUE(file.Read());
    return file.GetSettings();
  }
  std::vector<std::u16string> TabNames() {
    std::vector<std::u16string> names;
    const TabList tabs = window_->Settings().CopyTabList();
    for (int i = 0; i < tabs.Count(); ++i)
      names.push_back(tabs.Get(i).name);
    return names;
  }
  // The tabs have output modes 0, 1 and 2, the last two with a filename; active picks the active
  // tab.
  static tSettings ThreeTabs(int active) {
    Tab a = test::MakeTab(u"A{TAB}", 0), b = test::MakeTab(u"B", 1, u"out.txt"),
        c = test::MakeTab(u"C", 2, u"c.txt");
    a.name = u"Typing";
    b.name = u"File";
    c.name = u"Always";
    return test::SettingsWithTabs({a, b, c}, active);
  }

  test::TempDir folder_;
  FakeMainWindowView view_;
  platform::RecordingKeyboard keyboard_;
  platform::FixedForegroundWindow foreground_{u""};
  Serial_read reading_{keyboard_, foreground_};
  test::RecordingDesktop desktop_;
  RecordingStatusDisplay display_;
  RecordingHotKeys hotKeys_;
  MainWindowHotKeys* hotKeysInUse_ = &hotKeys_;
  CountingPresence presence_;
  std::vector<std::string> link_;
  // The clock starts at 1000 ms; the timer test moves it forward from there.
  std::int32_t now_ = 1000;
  std::unique_ptr<CKorvaneDlg> window_;
};

TEST_F(MainWindow, StartsLockedWithTrayAndStatusesThenHidesWithinOneTick) {
  Start();
  EXPECT_TRUE(view_.trayIcon);
  EXPECT_THAT(view_.statusTexts, ElementsAre(u"Status: Ready", u"Status: Disconnected"));
  EXPECT_EQ(window_->Title(), u"Korvane");
  EXPECT_TRUE(window_->IsLocked());
  EXPECT_TRUE(view_.dataReadOnly);
  EXPECT_FALSE(view_.protectedEnabled);
  EXPECT_EQ(view_.lockButton, u"Unlock");
  // The state is -1 until the hide-after-start timer fires; it is then 1 with the window hidden,
  // and 0 once the window is shown.
  EXPECT_EQ(window_->WindowState(), -1);
  EXPECT_THAT(view_.timers, ElementsAre(MainTimer::kHotKeySettle, MainTimer::kPresence,
                                        MainTimer::kHideAfterStart, MainTimer::kStatus));
  EXPECT_THAT(hotKeys_.log, ElementsAre("reset", "register 1"));
  EXPECT_EQ(reading_.m_pMainWnd, window_.get());

  // The hide timer runs once: its handler stops it.
  window_->OnTimer(MainTimer::kHideAfterStart);
  EXPECT_EQ(window_->WindowState(), 1);
  EXPECT_FALSE(view_.shown);
  EXPECT_FALSE(view_.timers.contains(MainTimer::kHideAfterStart));

  // The status queue starts with "Ready"; once it is shown, timer 4 sleeps.
  window_->OnTimer(MainTimer::kStatus);
  // The status step shows only the queued "Ready" and then stops its timer, as the queue is empty.
  EXPECT_THAT(display_.texts, ElementsAre("Status: Ready"));
  EXPECT_FALSE(view_.timers.contains(MainTimer::kStatus));
}

TEST_F(MainWindow, WithoutSettingsTheStripShowsOneNewTabThatIsActive) {
  test::RecordingLog log;
  Start();
  EXPECT_THAT(log.text(), HasSubstr(platform::Utf8OfPath(folder_ / kSettingsFileName) +
                                    " does not exist; the default settings are used"));
  // A missing index file is a first start, nothing to tell.
  EXPECT_THAT(log.text(), Not(HasSubstr(kIndexFileName)));
  EXPECT_THAT(view_.tabNames, ElementsAre(u"New"));
  EXPECT_EQ(view_.selectedItem, 0);
  EXPECT_EQ(window_->Settings().CopyTabList().activetab(), 0);
  EXPECT_EQ(view_.inUse, u"New");
  EXPECT_EQ(view_.newName, u"New");
  EXPECT_TRUE(view_.activatePressed);
  // The defaults are used in memory only; no settings file is written.
  EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsFileName));  // nothing saved
}

TEST_F(MainWindow, LoadsTheProgramFolderAndShowsItsSettings) {
  tSettings settings = ThreeTabs(1);
  settings.cyrname = 2;
  settings.ucase = 1;
  // 7 matches no charset button, so neither value is checked.
  settings.charset = 7;  // names no button
  settings.msgexp = 1;
  settings.scanhotkey.SetKey(0x70, Hotkey::kCtrl);
  WriteSettings(settings);
  // The first index, 41, is the save file index that the reading object reports after Start.
  ASSERT_TRUE(WriteIndexFile(folder_.path(), {41, 5, 6}));
  test::RecordingLog log;
  Start();
  EXPECT_THAT(log.text(), Not(HasSubstr(kSettingsFileName)));
  EXPECT_THAT(log.text(), Not(HasSubstr(kIndexFileName)));
  EXPECT_EQ(view_.radio[RadioGroup::kCyrillicNames], 2);
  EXPECT_EQ(view_.radio[RadioGroup::kNamesChars], 1);
  for (int value : {0, 1})
    EXPECT_FALSE(view_.IsRadioChecked(RadioGroup::kCharSet, value));
  EXPECT_TRUE(view_.stopOnExpired);
  EXPECT_EQ(view_.scanShortcut.vk, 0x70);
  EXPECT_THAT(view_.tabNames, ElementsAre(u"Typing", u"File", u"Always"));
  EXPECT_EQ(view_.selectedItem, 1);  // the active tab
  EXPECT_EQ(view_.data, u"B");
  EXPECT_EQ(view_.inUse, u"File");
  EXPECT_EQ(reading_.SaveFileIndex(), 41);
  // The work folder is the program folder with a trailing separator, as path / "" gives it.
  EXPECT_EQ(window_->Settings().Copy().workdir, (folder_.path() / "").u16string());
}

// Files that cannot be read or are damaged leave the defaults on screen;
// the log says which file and why, as korvane-cli says it on stderr.
TEST_F(MainWindow, WhatTheProgramFolderCannotGiveIsLoggedWithItsReason) {
  // A directory in the settings file's place makes reading fail with the system's reason.
  std::filesystem::create_directory(folder_ / kSettingsFileName);
  // The index file has the section header but none of the tags, which the log reports apart from a
  // missing file.
  test::WriteFileBytes(folder_ / kIndexFileName, "[Indices]\r\nsavefileind=7\r\n");
  test::RecordingLog log;
  Start();
  EXPECT_THAT(view_.tabNames, ElementsAre(u"New"));
  // The reason is the system's: "Is a directory" here, "Permission denied" on Windows.
  EXPECT_THAT(log.text(),
              AllOf(HasSubstr("warning: " + platform::Utf8OfPath(folder_ / kSettingsFileName) +
                              ": cannot be read: "),
                    HasSubstr("; the defaults are used")));
  EXPECT_THAT(log.text(), HasSubstr("warning: " + platform::Utf8OfPath(folder_ / kIndexFileName) +
                                    ": holds none of its tags; every index starts at 0"));
}

// Escape, "Minimize", the tray's double click and "Open" from each state.
TEST_F(MainWindow, WindowAndCompactWindowToggles) {
  struct Case {
    const char* name;
    std::vector<std::function<void(CKorvaneDlg&)>> steps;
    int windowState;
    bool shown;
    bool compactOpen;
  };
  const auto escape = [](CKorvaneDlg& w) { w.OnEscape(); };
  const auto minimize = [](CKorvaneDlg& w) { w.OnMinimize(); };
  const auto twice = [](CKorvaneDlg& w) { w.OnTrayDoubleClick(); };
  const auto open = [](CKorvaneDlg& w) { w.OnTrayOpen(); };
  // Escape and Minimize toggle the main window; a double click or Open while it is hidden toggles
  // the compact window, and while it is shown hides it and closes the compact window.
  const std::vector<Case> cases = {
      {"escape shows the hidden window", {escape}, 0, true, false},
      {"a second escape hides it again", {escape, escape}, 1, false, false},
      {"minimize toggles as escape does", {escape, minimize}, 1, false, false},
      {"double click while hidden opens the compact window", {twice}, 1, false, true},
      {"a second double click closes it", {twice, twice}, 1, false, false},
      {"open is the double click", {open}, 1, false, true},
      {"double click while shown hides the window", {escape, twice}, 1, false, false},
      {"and closes the compact window too", {twice, escape, twice}, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fake view drops the previous case's state; Start then builds a new window over it,
    // replacing the old one.
    view_ = FakeMainWindowView();
    Start();
    window_->OnTimer(MainTimer::kHideAfterStart);
    for (const auto& step : c.steps)
      step(*window_);
    EXPECT_EQ(window_->WindowState(), c.windowState);
    EXPECT_EQ(view_.shown, c.shown);
    EXPECT_EQ(view_.compactOpen, c.compactOpen);
    EXPECT_EQ(window_->IsCompactClosed(), !c.compactOpen);
  }
}

TEST_F(MainWindow, EnterNeitherClosesNorHides) {
  Start();
  window_->OnTimer(MainTimer::kHideAfterStart);
  window_->OnEscape();
  window_->OnEnter();
  // Enter leaves the shown window in state 0 and opens no dialog.
  EXPECT_EQ(window_->WindowState(), 0);
  EXPECT_TRUE(view_.events.empty());
}

TEST_F(MainWindow, ExitEndsTheRunOnlyWithYes) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    view_ = FakeMainWindowView();
    view_.answerYes = yes;
    Start();
    window_->OnTrayExit();
    // The question and caption are fixed, and "end" follows only a yes.
    std::vector<std::string> expected = {"ask Terminate Program?/Korvane"};
    if (yes) expected.push_back("end");
    EXPECT_EQ(view_.events, expected);
  }
}

TEST_F(MainWindow, UnlockNeedsTheExactCodeAndLockNeedsNone) {
  struct Case {
    std::optional<std::u16string> entered;
    bool locked;
  };
  // Cancel, an empty code, another number, a trailing blank and a leading zero all stay locked;
  // only the exact string unlocks, so the entry is compared neither trimmed nor as a number.
  for (const Case& c : std::vector<Case>{{std::nullopt, true},
                                         {u"", true},
                                         {u"604219", true},
                                         {u"604218 ", true},
                                         {u"0604218", true},
                                         {u"604218", false}}) {
    SCOPED_TRACE(c.entered ? Utf16ToUtf8(*c.entered) : "cancelled");
    view_ = FakeMainWindowView();
    view_.unlockCode = c.entered;
    Start();
    window_->OnLockButton();
    EXPECT_THAT(view_.events, ElementsAre("unlock dialog"));
    EXPECT_EQ(window_->IsLocked(), c.locked);
    EXPECT_EQ(view_.dataReadOnly, c.locked);
    EXPECT_EQ(view_.protectedEnabled, !c.locked);
    EXPECT_EQ(view_.lockButton, c.locked ? u"Unlock" : u"Lock");
  }
  // Unlocked, the button locks again without asking.
  window_->OnLockButton();
  EXPECT_THAT(view_.events, ElementsAre("unlock dialog"));
  EXPECT_TRUE(window_->IsLocked());
  EXPECT_TRUE(view_.dataReadOnly);
  EXPECT_FALSE(view_.protectedEnabled);
  EXPECT_EQ(view_.lockButton, u"Unlock");
}

TEST_F(MainWindow, WhileLockedTheUnprotectedCommandsStillWork) {
  WriteSettings(ThreeTabs(0));
  Start();
  ASSERT_TRUE(window_->IsLocked());
  view_.SelectTab(2);
  window_->OnActivate();
  EXPECT_EQ(window_->Settings().CopyTabList().activetab(), 2);

  view_.radio[RadioGroup::kNamesChars] = 2;
  window_->OnRadio(RadioGroup::kNamesChars, 2);
  view_.stopOnExpired = true;
  window_->OnStopOnExpired();
  view_.saveToFile = false;
  window_->OnSaveCheckBoxes();
  // Unchecking save to file on the third tab turns its mode 2 into 0.
  EXPECT_EQ(window_->Settings().CopyTabList().Get(2).savefile, 0);

  ProgramOptions options;
  options.showpopup = 2;
  view_.programOptions = options;
  window_->OnOptions();
  EXPECT_EQ(window_->Settings().Copy().showpopup, 2);

  view_.readerPort = u"COM7";
  window_->OnConfigureReader();
  window_->OnSave();
  const tSettings saved = SavedSettings();
  EXPECT_EQ(saved.comport, u"COM7");
  // ucase 2 came from the radio and msgexp 1 from stop-on-expired, all saved by one OnSave.
  EXPECT_EQ(saved.ucase, 2);
  EXPECT_EQ(saved.msgexp, 1);
  EXPECT_EQ(saved.showpopup, 2);
  EXPECT_EQ(saved.tablist.activetab(), 2);
}

TEST_F(MainWindow, RadioButtonsStoreTheirValueOnlyWhenChecked) {
  Start();
  view_.radio[RadioGroup::kCyrillicNames] = 0;
  // The view still shows 0 checked, so the click stores nothing.
  window_->OnRadio(RadioGroup::kCyrillicNames, 2);  // clicked, but not checked afterwards
  EXPECT_EQ(window_->Settings().Copy().cyrname, 0);
  const struct {
    RadioGroup group;
    std::int32_t value;
    // A pointer to member lets one loop check each group's own settings field.
    std::int32_t tSettings::*field;
  } cases[] = {{RadioGroup::kCyrillicNames, 1, &tSettings::cyrname},
               {RadioGroup::kNamesChars, 2, &tSettings::ucase},
               {RadioGroup::kCharSet, 1, &tSettings::charset},
               {RadioGroup::kForm, 1, &tSettings::multiform}};
  for (const auto& c : cases) {
    view_.radio[c.group] = c.value;
    window_->OnRadio(c.group, c.value);
    EXPECT_EQ(window_->Settings().Copy().*c.field, c.value);
  }
}

TEST_F(MainWindow, SaveCheckBoxesSetTheSelectedTabsOutputMode) {
  struct Case {
    bool toFile, always;
    std::int32_t savefile;
    bool alwaysChecked, enabled;
  };
  WriteSettings(ThreeTabs(0));
  Start();
  view_.SelectTab(0);
  // Without save to file the mode is 0 whatever "always" says, and "always" is unchecked and both
  // controls disabled; file alone gives 1, file and always give 2.
  for (const Case& c : std::vector<Case>{{false, false, 0, false, false},
                                         {false, true, 0, false, false},
                                         {true, false, 1, false, true},
                                         {true, true, 2, true, true}}) {
    SCOPED_TRACE(std::to_string(c.toFile) + std::to_string(c.always));
    view_.saveToFile = c.toFile;
    view_.saveAlways = c.always;
    window_->OnSaveCheckBoxes();
    EXPECT_EQ(window_->Settings().CopyTabList().Get(0).savefile, c.savefile);
    EXPECT_EQ(view_.saveToFile, c.savefile > 0);
    EXPECT_EQ(view_.saveAlways, c.alwaysChecked);
    EXPECT_EQ(view_.saveAlwaysEnabled, c.enabled);
    EXPECT_EQ(view_.saveOptionsEnabled, c.enabled);
  }
}

TEST_F(MainWindow, TabCommandsWithoutASelectedTabDoNothing) {
  WriteSettings(ThreeTabs(1));
  Start();
  const tSettings before = window_->Settings().Copy();
  view_.selectedItem = -1;
  view_.data = u"edited";
  view_.newName = u"edited";
  view_.saveToFile = true;
  view_.fileOptions = FileOptions{u"x.txt", 1, 9};
  // Member function pointers let every command run the same check against the unchanged settings.
  const std::vector<std::pair<const char*, void (CKorvaneDlg::*)()>> commands = {
      {"Delete", &CKorvaneDlg::OnDelete},
      {"Change", &CKorvaneDlg::OnChange},
      {"Activate", &CKorvaneDlg::OnActivate},
      {"Save Options", &CKorvaneDlg::OnSaveOptions},
      {"save boxes", &CKorvaneDlg::OnSaveCheckBoxes}};
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    view_.selectedItem = -1;
    ((*window_).*command)();
    // The whole settings record is compared, so no command touched any field.
    EXPECT_EQ(window_->Settings().Copy(), before);
  }
  EXPECT_TRUE(view_.events.empty());  // no file options dialog
}

TEST_F(MainWindow, AddDeleteAndTheStripNeverEmpty) {
  Start();
  window_->OnAdd();
  // Adding appends another "New" tab without moving the selection.
  EXPECT_THAT(view_.tabNames, ElementsAre(u"New", u"New"));
  EXPECT_EQ(view_.selectedItem, 0);  // the selection stays
  view_.SelectTab(1);
  window_->OnDelete();
  EXPECT_THAT(view_.tabNames, ElementsAre(u"New"));
  // Deleting the selected last tab selects the new last one.
  EXPECT_EQ(view_.selectedItem, 0);  // the deleted tab was last: the new last one

  // Deleting the only tab: a fresh "New" at once.
  view_.data = u"old template";
  window_->OnChange();
  ASSERT_EQ(window_->Settings().CopyTabList().Get(0).data, u"old template");
  // Deleting the only tab replaces it with a fresh empty "New" and clears the data box.
  window_->OnDelete();
  EXPECT_THAT(view_.tabNames, ElementsAre(u"New"));
  EXPECT_EQ(view_.selectedItem, 0);
  EXPECT_EQ(window_->Settings().CopyTabList().Get(0).data, u"");
  EXPECT_EQ(view_.data, u"");
}

TEST_F(MainWindow, DeletingBeforeTheActiveTabKeepsItActive) {
  WriteSettings(ThreeTabs(2));
  Start();
  view_.SelectTab(0);
  window_->OnDelete();
  EXPECT_THAT(TabNames(), ElementsAre(u"File", u"Always"));
  // Deleting a tab before the active one shifts the active index from 2 to 1, so "Always" stays
  // active; the selection is a different tab, and Activate shows as not pressed.
  EXPECT_EQ(window_->Settings().CopyTabList().activetab(), 1);
  EXPECT_EQ(view_.selectedItem, 0);
  EXPECT_EQ(view_.inUse, u"Always");
  EXPECT_FALSE(view_.activatePressed);
}

TEST_F(MainWindow, TabEditsReachTheTabAndTheFile) {
  WriteSettings(ThreeTabs(0));
  Start();
  view_.SelectTab(1);
  window_->OnTabSelectionChanged();
  EXPECT_EQ(view_.data, u"B");
  EXPECT_EQ(view_.newName, u"File");

  view_.data = u"<FAM>\r\n<NAME1>";
  view_.newName = u"Register";
  view_.shortcut.SetKey(0x42, Hotkey::kCtrl | Hotkey::kAlt);
  view_.shortcut.text = u"Ctrl + Alt + B";
  hotKeys_.log.clear();
  // The shortcut goes to the selected tab and all three tabs are registered again at once, while
  // names change only through OnChange.
  window_->OnShortcutChanged();  // applied, but the strip keeps its captions
  EXPECT_THAT(view_.tabNames, ElementsAre(u"Typing", u"File", u"Always"));
  EXPECT_THAT(hotKeys_.log, ElementsAre("register 3"));
  window_->OnChange();
  EXPECT_THAT(view_.tabNames, ElementsAre(u"Typing", u"Register", u"Always"));
  EXPECT_EQ(view_.selectedItem, 1);

  // Edits stay in memory until OnSave writes the file.
  ASSERT_EQ(SavedSettings().tablist.Get(1).name, u"File");  // nothing written yet
  view_.data = u"saved";
  window_->OnSave();
  const Tab saved = SavedSettings().tablist.Get(1);
  EXPECT_EQ(saved.name, u"Register");
  EXPECT_EQ(saved.data, u"saved");
  EXPECT_EQ(saved.hotkey.vk, 0x42);
  EXPECT_EQ(saved.hotkey.modifiers, Hotkey::kCtrl | Hotkey::kAlt);
  EXPECT_EQ(saved.hotkey.text, u"Ctrl + Alt + B");
  // Fields no control changed are saved as they were.
  EXPECT_EQ(saved.filename, u"out.txt");  // untouched fields stay
  EXPECT_EQ(saved.savefile, 1);
}

TEST_F(MainWindow, EditDataPutsTheDialogsTextIntoTheTab) {
  WriteSettings(ThreeTabs(0));
  Start();
  view_.SelectTab(0);
  window_->OnTabSelectionChanged();
  // With editedData unset the dialog is cancelled and the tab keeps its text.
  window_->OnEditData();  // cancelled
  EXPECT_EQ(window_->Settings().CopyTabList().Get(0).data, u"A{TAB}");
  view_.editedData = u"edited{ENTER}";
  window_->OnEditData();
  // The second dialog also opens with the old text, since the cancel changed nothing.
  EXPECT_THAT(view_.events, ElementsAre("edit data A{TAB}", "edit data A{TAB}"));
  EXPECT_EQ(view_.data, u"edited{ENTER}");
  EXPECT_EQ(window_->Settings().CopyTabList().Get(0).data, u"edited{ENTER}");
}

TEST_F(MainWindow, SaveOptionsStoresTheTabsFileOptionsAndTheIndex) {
  WriteSettings(ThreeTabs(0));
  ASSERT_TRUE(WriteIndexFile(folder_.path(), {7, 3, 4}));
  Start();
  view_.SelectTab(1);
  // Cancelling leaves the index file at 7.
  window_->OnSaveOptions();  // cancelled
  EXPECT_EQ(ReadIndexFile(folder_.path()).savefileind, 7);
  view_.fileOptions = FileOptions{u"out/card<FILE_IND>.txt", 1, 12};
  window_->OnSaveOptions();
  // Both openings get the tab's filename, mode 0 and the current index 7.
  EXPECT_THAT(view_.events, ElementsAre("file options out.txt 0 7", "file options out.txt 0 7"));
  const Tab tab = window_->Settings().CopyTabList().Get(1);
  EXPECT_EQ(tab.filename, u"out/card<FILE_IND>.txt");
  EXPECT_EQ(tab.savefilemode, 1);
  // The new index reaches the reading object and the index file at once, keeping the file's other
  // two entries, while the filename waits in memory.
  EXPECT_EQ(reading_.SaveFileIndex(), 12);
  EXPECT_EQ(ReadIndexFile(folder_.path()), (FileIndices{12, 3, 4}));
  EXPECT_EQ(SavedSettings().tablist.Get(1).filename, u"out.txt");  // Settings.dat waits for Save
}

TEST_F(MainWindow, ConfigureReaderReconnectsWithTheNewPortAndSaves) {
  WriteSettings(ThreeTabs(0));
  Start();
  window_->OnConfigureReader();  // cancelled
  EXPECT_TRUE(link_.empty());
  view_.readerPort = u"/dev/ttyUSB0";
  window_->OnConfigureReader();
  // A cancelled dialog touches neither link nor settings; a new port disconnects, waits twice 100
  // ms, connects, and saves the settings file.
  EXPECT_THAT(link_, ElementsAre("disconnect", "wait 100", "wait 100", "connect"));
  EXPECT_EQ(window_->Settings().Copy().comport, u"/dev/ttyUSB0");
  EXPECT_EQ(SavedSettings().comport, u"/dev/ttyUSB0");
  // Both openings get the stored port, which is empty in these settings.
  EXPECT_THAT(view_.events, ElementsAre("reader configuration ", "reader configuration "));
}

TEST_F(MainWindow, SettingsThatCannotBeSavedAreToldWithTheReason) {
  Start();
  // A folder in the file's place: no rename can replace it, root or not.
  std::filesystem::create_directory(folder_ / kSettingsFileName);
  window_->OnSave();
  ASSERT_THAT(desktop_.messages(), ElementsAre("File Save Error: The file \"" +
                                               platform::Utf8OfPath(folder_ / kSettingsFileName) +
                                               "\" can Not be saved!"));
  // The one message comes with a cause that is not empty, and the directory is left in place.
  EXPECT_THAT(desktop_.causes(), ElementsAre(Not(IsEmpty())));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / kSettingsFileName));
}

TEST_F(MainWindow, OptionsCarryEveryProgramOptionBack) {
  Start();
  const tSettings before = window_->Settings().Copy();
  window_->OnOptions();  // cancelled: nothing changes
  EXPECT_EQ(window_->Settings().Copy(), before);
  // The values follow ProgramOptions' field order, and the check compares them with the matching
  // settings fields.
  const ProgramOptions chosen{1, 1, u"img", 1, 30, u"colors", u"cities", u"brands", u"types"};
  view_.programOptions = chosen;
  window_->OnOptions();
  const tSettings s = window_->Settings().Copy();
  EXPECT_EQ((ProgramOptions{s.showpopup, s.imgsave, s.imgsavepath, s.imgdoublescan,
                            s.imgdoublescantimeout, s.colorlistfilename, s.citylistfilename,
                            s.carbrandlistfilename, s.vehicletypelistfilename}),
            chosen);
  // Options change the settings in memory only.
  EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsFileName));  // nothing written
}

TEST_F(MainWindow, ScanShortcutKeepsItsTextAndRegistersAgain) {
  tSettings settings;
  settings.scanhotkey.SetKey(0x41, Hotkey::kAlt);
  settings.scanhotkey.text = u"saved text";
  WriteSettings(settings);
  Start();
  hotKeys_.log.clear();
  view_.scanShortcut.SetKey(0x53, Hotkey::kShift);
  view_.scanShortcut.text = u"Shift + S";
  window_->OnScanShortcutChanged();
  const Hotkey scan = window_->Settings().Copy().scanhotkey;
  EXPECT_EQ(scan.vk, 0x53);
  EXPECT_EQ(scan.modifiers, Hotkey::kShift);
  // Only the key and modifiers come from the view; the stored text stays.
  EXPECT_EQ(scan.text, u"saved text");
  // The hot keys are registered again for the single tab.
  EXPECT_THAT(hotKeys_.log, ElementsAre("register 1"));
}

TEST_F(MainWindow, AboutShowsTheReadingObjectsVersion) {
  Start();
  window_->OnAbout();
  EXPECT_THAT(view_.events, ElementsAre("about 2.1.6.5"));
}

// Timers on a manual clock: the status step shows one status per tick and
// holds the next one back by its delay; timers with nothing to do stop.
TEST_F(MainWindow, TimersOnAManualClock) {
  Start();
  // This consumes the start's "Ready", leaving the queue empty and the status timer stopped.
  window_->OnTimer(MainTimer::kStatus);  // the start's "Ready"
  ASSERT_FALSE(view_.timers.contains(MainTimer::kStatus));

  // Status 3 ("Reading error!") is held for 3000 ms, then status 0 ("Ready") follows. The error
  // shows at 1010; at 1020 and at 4010 (1010 + 3000) "Ready" is still held back, and at 4011 it
  // shows, after which the empty queue stops the timer.
  window_->PushStatus(3, 3000);
  window_->PushStatus(0, 0);
  EXPECT_TRUE(view_.timers.contains(MainTimer::kStatus));  // a push wakes the step
  const struct {
    std::int32_t now;
    std::vector<std::string> texts;
  } ticks[] = {
      {1010, {"Status: Ready", "Status: Reading error!"}},
      {1020, {"Status: Ready", "Status: Reading error!"}},
      {4010, {"Status: Ready", "Status: Reading error!"}},
      {4011, {"Status: Ready", "Status: Reading error!", "Status: Ready"}},
  };
  for (const auto& tick : ticks) {
    now_ = tick.now;
    window_->OnTimer(MainTimer::kStatus);
    EXPECT_EQ(display_.texts, tick.texts) << "at " << tick.now;
  }
  EXPECT_FALSE(view_.timers.contains(MainTimer::kStatus));

  // Each presence tick polls once.
  window_->OnTimer(MainTimer::kPresence);
  window_->OnTimer(MainTimer::kPresence);
  EXPECT_EQ(presence_.polls, 2);

  // The settle timer keeps running while SettleStep returns true and stops once it returns false.
  hotKeys_.settling = true;
  window_->OnTimer(MainTimer::kHotKeySettle);
  EXPECT_TRUE(view_.timers.contains(MainTimer::kHotKeySettle));
  hotKeys_.settling = false;
  window_->OnTimer(MainTimer::kHotKeySettle);
  EXPECT_FALSE(view_.timers.contains(MainTimer::kHotKeySettle));
  hotKeys_.log.clear();
  // A hot key passes its id on (0xC001 logs as 49153) and restarts the settle timer.
  window_->OnHotKey(0xC001);
  EXPECT_TRUE(view_.timers.contains(MainTimer::kHotKeySettle));
  EXPECT_THAT(hotKeys_.log, ElementsAre("hot key 49153"));

  // Timer 3 hides only the window that was never toggled.
  window_->OnTimer(MainTimer::kHideAfterStart);
  window_->OnEscape();
  window_->OnTimer(MainTimer::kHideAfterStart);
  EXPECT_EQ(window_->WindowState(), 0);
}

TEST_F(MainWindow, TheEndOfTheRunClosesTheCompactWindowAndRemovesTheTray) {
  Start();
  window_->OnTimer(MainTimer::kHideAfterStart);
  window_->OnTrayDoubleClick();
  ASSERT_TRUE(view_.compactOpen);
  // A document line set before the end shows that OnDestroy clears it; no settings file is
  // written.
  reading_.m_document.line1 = u"P<UTO";
  window_->OnDestroy();
  EXPECT_FALSE(view_.compactOpen);
  EXPECT_TRUE(window_->IsCompactClosed());
  EXPECT_FALSE(view_.trayIcon);
  EXPECT_EQ(reading_.m_document.line1, u"");
  EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsFileName));
}

// The compact window over a running main window: opened from the tray while
// the main window is hidden, as the toolkit's view opens it.
class CompactWindow : public MainWindow {
 protected:
  // The fake view opens the compact window first; only then is CModeless built over it and linked
  // to view_, so that CloseCompactWindow closes it. It starts with the main window's last status
  // text.
  void Open() {
    Start();
    window_->OnTimer(MainTimer::kHideAfterStart);
    window_->OnTrayDoubleClick();
    ASSERT_TRUE(view_.compactOpen);
    compact_ = std::make_unique<CModeless>(*window_, compactView_);
    view_.compact = compact_.get();
    compact_->OnInitDialog();
    compact_->SetStatusText(view_.statusTexts.back());
    compact_->Refresh();
  }
  // view_ is left holding no pointer to compact_ while the fixture's members are destroyed.
  void TearDown() override { view_.compact = nullptr; }

  FakeCompactWindowView compactView_;
  std::unique_ptr<CModeless> compact_;
};

TEST_F(CompactWindow, OpensWithTheMainWindowsStatusAndFollowsLaterStatuses) {
  Open();
  // The pane shows the main window's first status, an empty entry, and the status copied at
  // opening.
  EXPECT_THAT(compactView_.pane, ElementsAre(u"Status: Ready", u"", u"Status: Disconnected"));
  compact_->SetStatusText(u"Status: Device Connected!");
  compact_->Refresh();
  EXPECT_EQ(compactView_.pane.back(), u"Status: Device Connected!");
  EXPECT_EQ(compact_->StatusText(), u"Status: Device Connected!");
}

TEST_F(CompactWindow, EveryWayOfClosingTellsTheMainWindowOnce) {
  const struct {
    const char* name;
    std::function<void(CKorvaneDlg&, CModeless&)> close;
  } cases[] = {
      {"Minimize", [](CKorvaneDlg&, CModeless& c) { c.OnMinimize(); }},
      {"Enter", [](CKorvaneDlg&, CModeless& c) { c.OnOK(); }},
      {"Escape or the close box", [](CKorvaneDlg&, CModeless& c) { c.OnCancel(); }},
      {"the tray's double click", [](CKorvaneDlg& w, CModeless&) { w.OnTrayDoubleClick(); }},
      {"the end of the main window's run", [](CKorvaneDlg& w, CModeless&) { w.OnDestroy(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both views are reset, and Open builds a new main window and compact window for each case.
    view_ = FakeMainWindowView();
    compactView_ = FakeCompactWindowView();
    Open();
    c.close(*window_, *compact_);
    EXPECT_TRUE(compact_->IsClosed());
    EXPECT_TRUE(window_->IsCompactClosed());
    EXPECT_EQ(compactView_.destroyed, 1);
    // A closed window takes no more commands.
    compact_->Close();
    compact_->OnUnlock();
    compact_->SetStatusText(u"late");
    compact_->Refresh();
    EXPECT_EQ(compactView_.destroyed, 1);
    EXPECT_EQ(compactView_.unlockDialogs, 0);
    EXPECT_EQ(compactView_.pane.back(), u"Status: Disconnected");
    EXPECT_EQ(window_->WindowState(), 1);
  }
}

TEST_F(CompactWindow, TheNextDoubleClickOpensItAgain) {
  Open();
  compact_->OnMinimize();
  window_->OnTrayDoubleClick();
  EXPECT_TRUE(view_.compactOpen);
  EXPECT_FALSE(window_->IsCompactClosed());
}

TEST_F(CompactWindow, ConfigureReaderIsTheMainWindowsCommand) {
  Open();
  view_.readerPort = u"COM3";
  compact_->OnConfigureReader();
  EXPECT_THAT(view_.events, ElementsAre("reader configuration "));
  EXPECT_EQ(window_->Settings().Copy().comport, u"COM3");
  EXPECT_EQ(SavedSettings().comport, u"COM3");
  EXPECT_FALSE(compact_->IsClosed());
}

TEST_F(CompactWindow, OnlyTheOperatorCodeShowsTheMainWindowAndItsLockStays) {
  const struct {
    const char* name;
    bool unlockedBefore;
    bool shownBefore;
    std::optional<std::u16string> code;
    bool accepted;
  } cases[] = {
      {"closed without OK", false, false, std::nullopt, false},
      {"a wrong code", false, false, u"604217", false},
      {"the code with a blank", false, false, u"604218 ", false},
      {"the code shows a locked window, still locked", false, false, u"604218", true},
      {"and an unlocked one still unlocked", true, false, u"604218", true},
      {"a window already shown stays shown", false, true, u"604218", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view_ = FakeMainWindowView();
    compactView_ = FakeCompactWindowView();
    Open();
    if (c.unlockedBefore) {
      view_.unlockCode = u"604218";
      window_->OnLockButton();
      ASSERT_FALSE(window_->IsLocked());
    }
    if (c.shownBefore) window_->OnEscape();
    compactView_.unlockCode = c.code;
    // An accepted code closes the compact window and shows the main window, but its lock stays as
    // it was; a refused one closes nothing.
    compact_->OnUnlock();
    EXPECT_EQ(compactView_.unlockDialogs, 1);
    EXPECT_EQ(compact_->IsClosed(), c.accepted);
    EXPECT_EQ(window_->IsCompactClosed(), c.accepted);
    const bool shown = c.accepted || c.shownBefore;
    EXPECT_EQ(view_.shown, shown);
    // State 0 goes with a shown window, 1 with a hidden one.
    EXPECT_EQ(window_->WindowState(), shown ? 0 : 1);
    EXPECT_EQ(window_->IsLocked(), !c.unlockedBefore);
    EXPECT_EQ(view_.protectedEnabled, c.unlockedBefore);
  }
}

TEST_F(CompactWindow, ClosedWhileItsUnlockDialogIsOpenTheCodeShowsNothing) {
  Open();
  compactView_.unlockCode = u"604218";
  // whileUnlocking runs while the dialog is open; the tray double click closes the compact window
  // then, so the code entered afterwards shows nothing.
  compactView_.whileUnlocking = [this] { window_->OnTrayDoubleClick(); };
  compact_->OnUnlock();
  EXPECT_TRUE(compact_->IsClosed());
  EXPECT_EQ(compactView_.destroyed, 1);
  EXPECT_EQ(window_->WindowState(), 1);
  EXPECT_FALSE(view_.shown);
}

}  // namespace
}  // namespace korvane
