// "Program Options" and "File options" on their widgets: what the operator
// enters reaches the options on OK, and Cancel leaves them as they were.
#include "qt/option_dialogs.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "support/temp_dir.hpp"

namespace korvane::qt {
namespace {

// Looks up a named descendant widget. It uses EXPECT rather than ASSERT because gtest allows
// ASSERT only in functions returning void. A missing widget is reported by its name, and the
// function then still returns null.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Does `step` on the modal dialog once it runs.
void OnceModal(std::function<void(QWidget*)> step) {
  // A zero-delay single shot runs only once the event loop turns again, which happens inside the
  // dialog's own modal loop. Call this before the call that opens the dialog, so the step finds
  // that dialog as the active modal widget.
  QTimer::singleShot(0, [step = std::move(step)] {
    QWidget* dialog = QApplication::activeModalWidget();
    // A failed ASSERT here leaves only the lambda, not the test.
    ASSERT_NE(dialog, nullptr);
    step(dialog);
  });
}

// Baseline options shared by the tests. Whole structs are compared, so every field except the one
// a test changes must come through the dialog unchanged.
const ProgramOptions kCarried{0, 1, u"/img", 1, 30, u"colors", u"cities", u"brands", u"types"};

TEST(ProgramOptionsDialog, OpensOnTheModesButtonAndOkTakesTheCheckedOne) {
  ProgramOptions shown = kCarried;
  shown.showpopup = 1;
  ProgramOptionsDialog dialog(shown, nullptr);
  EXPECT_TRUE(Child<QRadioButton>(&dialog, "showWarningsOnly")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(&dialog, "showAlways")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>(&dialog, "showNever")->isChecked());

  // A showpopup value matching none of the three mode buttons leaves all of them unchecked.
  ProgramOptions unknown = kCarried;
  unknown.showpopup = 5;
  ProgramOptionsDialog none(unknown, nullptr);
  for (const char* name : {"showAlways", "showWarningsOnly", "showNever"})
    EXPECT_FALSE(Child<QRadioButton>(&none, name)->isChecked()) << name;
  Child<QPushButton>(&none, "programOptionsOk")->click();
  // OK with no button checked keeps the value 5 as given rather than resetting it.
  EXPECT_EQ(none.Options(), unknown);  // nothing checked: the mode stays
}

TEST(ProgramOptionsDialog, OkStoresTheModeAndCancelNothing) {
  // The same steps run once ending in OK and once ending in Cancel. Only OK may write back, and
  // only OK makes the Run function return true.
  for (const bool ok : {true, false}) {
    ProgramOptions options = kCarried;
    OnceModal([ok](QWidget* dialog) {
      Child<QRadioButton>(dialog, "showAlways")->click();
      Child<QPushButton>(dialog, ok ? "programOptionsOk" : "programOptionsCancel")->click();
    });
    EXPECT_EQ(RunProgramOptionsDialog(nullptr, options), ok);
    ProgramOptions expected = kCarried;
    // The test expects showAlways to map to showpopup 2.
    if (ok) expected.showpopup = 2;
    EXPECT_EQ(options, expected) << ok;
  }
}

TEST(FileOptionsDialog, OpensThePatternInItsFields) {
  const struct {
    FileOptions options;
    const char *savePath, *format, *index, *checked;
  } cases[] = {
      {{u"/out/card<FILE_IND>.txt", 1, 41}, "/out/*.txt", "card<FILE_IND>", "41", "rewrite"},
      {{u"", 0, 0}, "*.txt", "file", "0", "append"},
  };
  for (const auto& c : cases) {
    FileOptionsDialog dialog(c.options, {}, nullptr);
    EXPECT_EQ(Child<QLineEdit>(&dialog, "savePath")->text(), QString::fromUtf8(c.savePath));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "filenameFormat")->text(), QString::fromUtf8(c.format));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "currentIndex")->text(), QString::fromUtf8(c.index));
    EXPECT_TRUE(Child<QRadioButton>(&dialog, c.checked)->isChecked());
    // The editor passed is empty, so the button that would call it stays disabled.
    EXPECT_FALSE(Child<QPushButton>(&dialog, "editFormat")->isEnabled());  // no editor given
  }
}

TEST(FileOptionsDialog, TypedSeparatorsGoAtOnceAndOkBuildsThePattern) {
  FileOptionsDialog dialog({u"/out/card.txt", 0, 7}, {}, nullptr);
  auto* format = Child<QLineEdit>(&dialog, "filenameFormat");
  format->clear();
  // Typed keys are filtered as they arrive: the backslash and slash of "guest\s/list" never reach
  // the field, leaving "guestslist".
  QTest::keyClicks(format, QStringLiteral("guest\\s/list"));
  EXPECT_EQ(format->text(), QStringLiteral("guestslist"));
  Child<QLineEdit>(&dialog, "savePath")->setText(QStringLiteral("/var/desk/*.csv"));
  // Per the expected result, "0a1b2" keeps its digits "012" and is stored as 12.
  Child<QLineEdit>(&dialog, "currentIndex")->setText(QStringLiteral("0a1b2"));
  Child<QRadioButton>(&dialog, "rewrite")->click();
  Child<QPushButton>(&dialog, "fileOptionsOk")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // OK rebuilds the path from savePath's folder, the format and savePath's extension: "/var/desk/"
  // + "guestslist" + ".csv". Rewrite stores 1.
  EXPECT_EQ(dialog.Options(), (FileOptions{u"/var/desk/guestslist.csv", 1, 12}));
}

TEST(FileOptionsDialog, EditFormatPutsTheEditorsTextOnOneLine) {
  std::u16string handed;
  FileOptionsDialog dialog(
      {u"/out/card.txt", 0, 0},
      [&handed](const std::u16string& text) {
        handed = text;
        return std::optional<std::u16string>(u"<FAM>\r\n<FILE_IND>\t/x");
      },
      nullptr);
  Child<QPushButton>(&dialog, "editFormat")->click();
  // The editor is handed only the name part of "/out/card.txt".
  EXPECT_EQ(handed, u"card");
  EXPECT_EQ(Child<QLineEdit>(&dialog, "filenameFormat")->text(),
            QStringLiteral("<FAM> <FILE_IND> x"));
}

TEST(FileOptionsDialog, BrowseTakesTheChosenFilesFolderExtensionAndName) {
  test::TempDir folder;
  const QString desk = QString::fromStdString((folder / "desk").string());
  ASSERT_TRUE(QDir().mkpath(desk));
  FileOptionsDialog dialog({desk.toStdU16String() + u"/card.txt", 0, 0}, {}, nullptr);
  QString openedIn;
  OnceModal([&openedIn, &desk](QWidget* modal) {
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(chooser, nullptr);
    // Per the expectation below, the chooser opens in the folder of the current save path.
    openedIn = chooser->directory().absolutePath();
    chooser->selectFile(desk + QStringLiteral("/guests.csv"));
    static_cast<QDialog*>(chooser)->accept();  // its Save button
  });
  Child<QPushButton>(&dialog, "browse")->click();
  EXPECT_EQ(openedIn, desk);
  // Choosing "guests.csv" sets savePath to that folder with "*.csv", and the name goes to
  // filenameFormat.
  EXPECT_EQ(Child<QLineEdit>(&dialog, "savePath")->text(), desk + QStringLiteral("/*.csv"));
  EXPECT_EQ(Child<QLineEdit>(&dialog, "filenameFormat")->text(), QStringLiteral("guests"));
}

TEST(FileOptionsDialog, OkStoresTheFieldsAndCancelNothing) {
  for (const bool ok : {true, false}) {
    FileOptions options{u"/out/card.txt", 0, 7};
    OnceModal([ok](QWidget* dialog) {
      Child<QLineEdit>(dialog, "filenameFormat")->setText(QStringLiteral("guests"));
      Child<QLineEdit>(dialog, "currentIndex")->setText(QStringLiteral("9"));
      Child<QRadioButton>(dialog, "rewrite")->click();
      Child<QPushButton>(dialog, ok ? "fileOptionsOk" : "fileOptionsCancel")->click();
    });
    // Cancel must leave every field of the original options in place; OK stores "/out/" + "guests"
    // + ".txt", rewrite as 1 and index 9.
    EXPECT_EQ(RunFileOptionsDialog(nullptr, options, {}), ok);
    const FileOptions expected =
        ok ? FileOptions{u"/out/guests.txt", 1, 9} : FileOptions{u"/out/card.txt", 0, 7};
    EXPECT_EQ(options, expected);
  }
}

}  // namespace
}  // namespace korvane::qt
