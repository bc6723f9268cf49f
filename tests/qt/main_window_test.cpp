// The main window's real widgets over its real logic: what the operator
// reads on it, what the lock lets them touch, the unlock dialog, and the tab
// commands from the buttons to the settings.
#include "qt/main_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_status_display.hpp"
#include "desktop/korvane_dlg.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "qt/idle_services.hpp"
#include "qt/window_watch.hpp"
#include "support/recording_desktop.hpp"
#include "support/settings_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace korvane::qt {
namespace {

// The checks run on the modal dialog once it shows; this must be arranged before the click that
// opens the dialog, because that click returns only after the dialog has closed.
void EnterUnlockCode(const QString& code) {
  WhenModalShows([code](QWidget& dialog) {
    ASSERT_EQ(dialog.objectName(), QStringLiteral("unlockDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Code to Unlock:"));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("unlockCode"));
    ASSERT_NE(edit, nullptr);
    // The code is typed into a password field, so it is never shown.
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    // Typed key by key, as an operator would, rather than set directly.
    QTest::keyClicks(edit, code);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("unlockOk")), Qt::LeftButton);
  });
}

// A program folder with two tabs, and the window on it as korvane builds it.
class MainWindowWidgets : public ::testing::Test {
 protected:
  // Writes a program folder with a typing tab and a tab that saves to out.txt, then builds the
  // logic on it with an idle reader link and a clock fixed at 1000.
  void SetUp() override {
    Tab typing = test::MakeTab(u"<FAM>{TAB}<NAME1>", 0);
    typing.name = u"Typing";
    Tab file = test::MakeTab(u"<PIN>", 1, u"out.txt");
    file.name = u"File";
    ASSERT_TRUE(test::WriteProgramFolder(folder_.path(), {typing, file}));
    dialog_ = std::make_unique<CKorvaneDlg>(
        view_, reading_, desktop_, display_,
        MainWindowServices{hotKeys_, presence_, [] { return std::make_unique<IdleLink>(); },
                           [] { return 1000; }, [](int) {}, [this] { return folder_.path(); }});
    // The view gets its controller before OnInitDialog, and loses it in TearDown after OnDestroy,
    // so it never points at logic that has been destroyed.
    view_.SetController(dialog_.get());
    dialog_->OnInitDialog();
    view_.show();
  }
  void TearDown() override {
    dialog_->OnDestroy();
    view_.SetController(nullptr);
  }

  // Throws rather than returning null, so a control name that is not found fails the test with
  // that name instead of crashing.
  template <typename Widget = QWidget>
  Widget& Control(const char* name) {
    auto* widget = view_.findChild<Widget*>(QString::fromUtf8(name));
    if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *widget;
  }
  // A real mouse click, which a disabled button ignores; the test that clicks Add while locked
  // relies on this.
  void Click(const char* name) { QTest::mouseClick(&Control<QPushButton>(name), Qt::LeftButton); }
  void Unlock() {
    EnterUnlockCode(QStringLiteral("604218"));
    Click("lock");
    ASSERT_FALSE(dialog_->IsLocked());
  }
  // Reads the names from the tab strip widget, while TabNames reads the same list from a copy of
  // the settings the logic keeps.
  QStringList TabStrip() {
    auto& strip = Control<QTabBar>("tabStrip");
    QStringList names;
    for (int i = 0; i < strip.count(); ++i)
      names << strip.tabText(i);
    return names;
  }
  std::vector<std::u16string> TabNames() {
    std::vector<std::u16string> names;
    const TabList tabs = dialog_->Settings().CopyTabList();
    for (int i = 0; i < tabs.Count(); ++i)
      names.push_back(tabs.Get(i).name);
    return names;
  }
  // Clicks the centre of the tab's rectangle, so the selection comes from the widget and not from
  // a setter.
  void ClickTab(int index) {
    auto& strip = Control<QTabBar>("tabStrip");
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(index).center());
  }

  test::TempDir folder_;
  test::RecordingDesktop desktop_;
  NoSerialDevices devices_;
  MainWindow view_{desktop_, devices_};
  NoPopups popups_;
  DesktopStatusDisplay display_{view_, popups_, [](int, int) {}};
  platform::RecordingKeyboard keyboard_;
  platform::FixedForegroundWindow foreground_{u""};
  Serial_read reading_{keyboard_, foreground_};
  NoHotKeys hotKeys_;
  NoPresence presence_;
  std::unique_ptr<CKorvaneDlg> dialog_;
};

TEST_F(MainWindowWidgets, ShowsTheCaptionsAndLabelsTheOperatorKnows) {
  // The title is compared with its trailing spaces included.
  EXPECT_EQ(view_.windowTitle(), QStringLiteral("Korvane             "));
  struct Caption {
    const char* control;
    const char* text;
    bool visible;
  };
  const Caption captions[] = {
      {"configureReader", "Configure Reader", true},
      {"options", "Options", true},
      {"cyrilicNames", "Cyrilic Names", true},
      {"cyrilicNames0", "No", true},
      {"cyrilicNames1", "BGR Only", true},
      {"cyrilicNames2", "Yes", true},
      {"namesChars", "Names Chars", true},
      {"namesChars0", "UCASE", true},
      {"namesChars1", "Fcase", true},
      {"namesChars2", "lcase", true},
      {"charSet", "CharSet", false},
      {"charSet0", "UNICODE", false},
      {"charSet1", "ANSI", false},
      {"form", "Form", false},
      {"form0", "Single", false},
      {"form1", "Multiple", false},
      {"stopOnDateExpired", "Stop on date expired", false},
      {"dataCaption", "Data:", true},
      {"activate", "Activate", true},
      {"saveToFile", "Save to file:", true},
      {"saveAlways", "Save Always", true},
      {"saveOptions", "Save Options", true},
      {"tabOptions", "Tab options", true},
      {"add", "Add", true},
      {"delete", "Delete", true},
      {"change", "Change", true},
      {"editData", "Edit Data", true},
      {"save", "Save", true},
      {"lock", "Unlock", true},
      {"minimize", "Minimize", true},
      {"statusPane", "Status: Disconnected", true},
  };
  // The text is read according to the widget's kind; a widget of none of these kinds yields empty
  // text.
  for (const Caption& row : captions) {
    SCOPED_TRACE(row.control);
    QWidget& control = Control(row.control);
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) text = button->text();
    if (auto* box = qobject_cast<QGroupBox*>(&control)) text = box->title();
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) text = edit->text();
    if (auto* label = qobject_cast<QLabel*>(&control)) text = label->text();
    EXPECT_EQ(text.toStdString(), row.text);
    EXPECT_EQ(control.isVisible(), row.visible);
  }

  // Each edit that has a label is named by it, and focused through it.
  const std::pair<const char*, const char*> labels[] = {
      {"Scan Shortcut:", "scanShortcut"},
      {"In Use:", "inUse"},
      {"New Name:", "newName"},
      {"Shortcut:", "shortcut"},
  };
  for (const auto& [text, buddy] : labels) {
    SCOPED_TRACE(text);
    const QLabel* found = nullptr;
    // If several labels carry the same text, the last one found is the one checked.
    for (const QLabel* label : view_.findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8(text)) found = label;
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->buddy(), nullptr);
    EXPECT_EQ(found->buddy()->objectName().toStdString(), buddy);
  }

  // The settings as loaded: the tabs, the active one in use and selected.
  EXPECT_EQ(TabStrip(), (QStringList{"Typing", "File"}));
  EXPECT_EQ(Control<QTabBar>("tabStrip").currentIndex(), 0);
  EXPECT_EQ(Control<QLineEdit>("inUse").text(), QStringLiteral("Typing"));
  EXPECT_EQ(Control<QLineEdit>("newName").text(), QStringLiteral("Typing"));
  // The template is shown exactly as the first tab holds it.
  EXPECT_EQ(Control<QPlainTextEdit>("dataEdit").toPlainText(), QStringLiteral("<FAM>{TAB}<NAME1>"));
  EXPECT_TRUE(Control<QPushButton>("activate").isChecked());
  EXPECT_TRUE(Control<QRadioButton>("cyrilicNames0").isChecked());
  EXPECT_TRUE(Control<QRadioButton>("namesChars0").isChecked());
}

// What the lock protects: locked at start, then unlocked with the operator
// code through the real unlock dialog, then locked again without a dialog.
TEST_F(MainWindowWidgets, TheLockProtectsTheTabEditorUntilTheOperatorCodeIsEntered) {
  struct Row {
    const char* control;
    bool protectedByLock;
  };
  const Row rows[] = {
      {"newName", true},        {"shortcut", true},
      {"scanShortcut", true},   {"add", true},
      {"delete", true},         {"change", true},
      {"editData", true},       {"configureReader", false},
      {"options", false},       {"activate", false},
      {"save", false},          {"lock", false},
      {"minimize", false},      {"saveToFile", false},
      {"saveAlways", false},    {"saveOptions", false},
      {"cyrilicNames1", false}, {"namesChars2", false},
      {"tabStrip", false},      {"dataEdit", false},
  };
  // The second tab saves to a file, so its save controls are enabled too.
  ClickTab(1);
  // A control must be disabled only when the window is locked and the control is protected by the
  // lock; every other control stays enabled.
  const auto expectLocked = [&](bool locked) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.control);
      EXPECT_EQ(Control(row.control).isEnabled(), !(locked && row.protectedByLock));
    }
    // The template stays readable and selectable, only not editable.
    EXPECT_EQ(Control<QPlainTextEdit>("dataEdit").isReadOnly(), locked);
    EXPECT_EQ(Control<QPushButton>("lock").text(),
              locked ? QStringLiteral("Unlock") : QStringLiteral("Lock"));
    EXPECT_EQ(dialog_->IsLocked(), locked);
  };
  SCOPED_TRACE("at start");
  expectLocked(true);

  struct Attempt {
    const char* code;
    bool unlocks;
    const char* message;
  };
  const Attempt attempts[] = {
      {"604219", false, "Wrong Code: The entered code is invalid!"},
      {"", false, "Wrong Code: The entered code is invalid!"},
      {"604218", true, nullptr},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(std::string("code ") + attempt.code);
    // Counts the messages before each attempt, so each wrong attempt must add exactly one message
    // and the right code must add none.
    const std::size_t before = desktop_.messages().size();
    EnterUnlockCode(QString::fromUtf8(attempt.code));
    Click("lock");
    const std::vector<std::string> messages = desktop_.messages();
    if (attempt.message) {
      ASSERT_EQ(messages.size(), before + 1);
      EXPECT_EQ(messages.back(), attempt.message);
    } else {
      EXPECT_EQ(messages.size(), before);
    }
    // The lock state is checked after every attempt, so the two wrong codes leave everything
    // locked and only the third unlocks.
    expectLocked(!attempt.unlocks);
  }

  // Typing reaches the template once it is unlocked.
  QTest::keyClicks(&Control<QPlainTextEdit>("dataEdit"), QStringLiteral("X"));
  // The template is no longer read-only, so a typed key lands in it.
  EXPECT_TRUE(Control<QPlainTextEdit>("dataEdit").toPlainText().contains(QLatin1Char('X')));

  SCOPED_TRACE("locked again");
  // Locking needs no code: no modal dialog opens, and the protected controls are disabled again.
  Click("lock");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  expectLocked(true);
}

TEST_F(MainWindowWidgets, ClosingTheUnlockDialogWithoutOkLeavesItLocked) {
  // The right code is typed but the dialog is dismissed with Escape, so the code must not count
  // and no wrong-code message may appear.
  WhenModalShows([](QWidget& dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("unlockCode")), "604218");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  Click("lock");
  EXPECT_TRUE(dialog_->IsLocked());
  EXPECT_TRUE(desktop_.messages().empty());
  EXPECT_FALSE(Control("add").isEnabled());
}

// Add, Change and Delete as the operator presses them, seen in the tab strip
// and in the settings the window keeps.
TEST_F(MainWindowWidgets, TabCommandsFromTheButtonsReachTheSettings) {
  // Locked, the buttons take no click.
  Click("add");
  // The click on the disabled Add button leaves the settings with their two tabs.
  EXPECT_EQ(TabNames(), (std::vector<std::u16string>{u"Typing", u"File"}));

  Unlock();
  struct Step {
    const char* what;
    std::function<void()> act;
    QStringList strip;
    std::vector<std::u16string> tabs;
    int selected;
  };
  // Each step gives its expected strip, settings and selected index; the steps run in order on the
  // state the previous step left.
  const std::vector<Step> steps = {
      {"Add appends a tab named New",
       [&] { Click("add"); },
       {"Typing", "File", "New"},
       {u"Typing", u"File", u"New"},
       0},
      {"Change renames the selected tab and keeps its template",
       [&] {
         // Renames tab 2 and replaces its template with two lines, the Return key adding the line
         // break between them.
         ClickTab(2);
         auto& name = Control<QLineEdit>("newName");
         name.selectAll();
         QTest::keyClicks(&name, QStringLiteral("Guests"));
         auto& data = Control<QPlainTextEdit>("dataEdit");
         data.selectAll();
         QTest::keyClicks(&data, QStringLiteral("<FAM>"));
         QTest::keyClick(&data, Qt::Key_Return);
         QTest::keyClicks(&data, QStringLiteral("<DOB>"));
         Click("change");
       },
       {"Typing", "File", "Guests"},
       {u"Typing", u"File", u"Guests"},
       2},
      {"Delete removes the selected tab",
       [&] {
         // After the first tab is deleted the selection is at index 0, which now holds File.
         ClickTab(0);
         Click("delete");
       },
       {"File", "Guests"},
       {u"File", u"Guests"},
       0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(TabStrip(), step.strip);
    EXPECT_EQ(TabNames(), step.tabs);
    EXPECT_EQ(Control<QTabBar>("tabStrip").currentIndex(), step.selected);
    EXPECT_EQ(dialog_->SelectedTab(), step.selected);
  }
  // The template edited in the widget is stored with the program's line ends.
  EXPECT_EQ(dialog_->Settings().CopyTabList().Get(1).data, u"<FAM>\r\n<DOB>");

  // Save writes them all to the program folder.
  Click("save");
  // Reads the settings file back from the program folder to check that Save wrote the two
  // remaining tabs.
  SaveSettings file;
  file.SetPath(folder_ / kSettingsFileName);
  ASSERT_TRUE(file.Read());
  ASSERT_EQ(file.GetSettings().tablist.Count(), 2);
  EXPECT_EQ(file.GetSettings().tablist.Get(1).name, u"Guests");
}

// Deleting both tabs of the folder leaves one tab named New, selected and shown in the name edit.
TEST_F(MainWindowWidgets, DeletingTheOnlyTabLeavesAFreshNewTab) {
  Unlock();
  Click("delete");
  Click("delete");
  EXPECT_EQ(TabStrip(), QStringList{"New"});
  EXPECT_EQ(TabNames(), std::vector<std::u16string>{u"New"});
  EXPECT_EQ(Control<QLineEdit>("newName").text(), QStringLiteral("New"));
}

// "Configure Reader" offers COM1 to COM64 with the current port selected;
// Connect stores the port chosen and saves it at once, Cancel changes
// nothing. It is not protected by the lock.
TEST_F(MainWindowWidgets, ConfigureReaderStoresThePortChosenInTheDialog) {
  struct Case {
    const char* what;
    int choose;  // index in the list
    const char* button;
    std::u16string stored;
  };
  const Case cases[] = {
      {"Connect with COM7", 6, "connectButton", u"COM7"},
      {"Cancel after choosing COM2", 1, "cancelButton", u"COM7"},
      {"Connect with COM64", 63, "connectButton", u"COM64"},
  };
  // Tracks the stored port from case to case: the Cancel case expects COM7 because the case before
  // it stored COM7.
  std::u16string current = dialog_->Settings().Copy().comport;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList offered;
    QString selected;
    WhenModalShows([&](QWidget& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Reader Configuration"));
      auto* ports = dialog.findChild<QComboBox*>(QStringLiteral("availablePorts"));
      ASSERT_NE(ports, nullptr);
      for (int i = 0; i < ports->count(); ++i)
        offered << ports->itemText(i);
      selected = ports->currentText();
      // The list starts at COM1, so index 6 is COM7 and index 63 is COM64.
      ports->setCurrentIndex(c.choose);
      QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromUtf8(c.button)),
                        Qt::LeftButton);
    });
    Click("configureReader");
    ASSERT_EQ(offered.size(), 64);
    EXPECT_EQ(offered.front(), QStringLiteral("COM1"));
    EXPECT_EQ(offered.back(), QStringLiteral("COM64"));
    // The current port, else the first entry.
    EXPECT_EQ(selected,
              current.empty() ? QStringLiteral("COM1") : QString::fromStdU16String(current));
    // The chosen port is checked in the logic's settings and again in the file on disk, since
    // Connect saves it at once.
    EXPECT_EQ(dialog_->Settings().Copy().comport, c.stored);
    SaveSettings file;
    file.SetPath(folder_ / kSettingsFileName);
    ASSERT_TRUE(file.Read());
    EXPECT_EQ(file.GetSettings().comport, c.stored);
    // Carried forward, so the next case expects the port this case left selected.
    current = c.stored;
  }
}

TEST_F(MainWindowWidgets, AboutShowsTheProgramAndItsVersion) {
  QString shown;
  QString title;
  WhenModalShows([&](QWidget& box) {
    title = box.windowTitle();
    if (auto* text = box.findChild<QLineEdit*>(QStringLiteral("aboutVersion"))) {
      shown = text->text();
      EXPECT_TRUE(text->isReadOnly());
    }
    QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("aboutOk")), Qt::LeftButton);
  });
  // OnAbout blocks while the box is modal; the callback reads the title and the read-only version
  // text, then presses OK so the call returns.
  dialog_->OnAbout();
  EXPECT_EQ(title, QStringLiteral("About Korvane"));
  EXPECT_EQ(shown, QStringLiteral("Korvane v2.1.6.5"));
}

}  // namespace
}  // namespace korvane::qt
