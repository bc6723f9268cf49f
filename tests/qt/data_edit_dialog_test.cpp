// "Edit Data" on Qt: the widgets reach the dialog's logic — the "<<"
// buttons and double clicks insert at the caret of the edit box (whose line
// breaks the widget holds as LF alone), typing updates the findings, the
// preview follows the text and the window title, OK and Cancel.
#include "qt/data_edit_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "desktop/fake_data_edit_view.hpp"
#include "qt/idle_services.hpp"
#include "qt/line_breaks.hpp"
#include "qt/main_window.hpp"
#include "support/recording_desktop.hpp"

namespace korvane::qt {
namespace {

template <typename Widget>
Widget* Find(QWidget& parent, const char* name) {
  auto* widget = parent.findChild<Widget*>(QString::fromUtf8(name));
  if (widget == nullptr) throw std::runtime_error(std::string("no widget ") + name);
  return widget;
}

class DataEditDialogWidgets : public ::testing::Test {
 protected:
  DataEditDialogWidgets() { windows_.titles = {u"Calculator", u"Guest register"}; }

  std::unique_ptr<DataEditDialog> Open(const std::u16string& text) {
    auto dialog = std::make_unique<DataEditDialog>(nullptr, text, DataEditMode::kTemplate,
                                                   DataEditServices{windows_, renderer_, {}});
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  void PutCaret(DataEditDialog& dialog, int position) {
    auto* edit = Find<QPlainTextEdit>(dialog, "dataEditText");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
  }

  test::FakeWindows windows_;
  test::EchoRenderer renderer_;
};

TEST_F(DataEditDialogWidgets, ButtonsAndDoubleClicksInsertAtTheCaret) {
  auto dialog = Open(u"line1\r\nabcdef");
  auto* edit = Find<QPlainTextEdit>(*dialog, "dataEditText");
  auto* keys = Find<QTreeWidget>(*dialog, "keyList");
  auto* fields = Find<QTreeWidget>(*dialog, "fieldList");
  auto* windows = Find<QTreeWidget>(*dialog, "windowList");
  EXPECT_EQ(keys->topLevelItemCount(), 25);
  EXPECT_EQ(fields->topLevelItemCount(), 22);
  ASSERT_EQ(windows->topLevelItemCount(), 2);
  EXPECT_EQ(windows->topLevelItem(1)->text(0), QStringLiteral("Guest register"));
  EXPECT_EQ(edit->textCursor().position(), 12);  // opened with the caret at the end

  // After "abc" on the second line.
  PutCaret(*dialog, 9);
  keys->setCurrentItem(keys->topLevelItem(0));
  Find<QPushButton>(*dialog, "insertKey")->click();
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("line1\nabc{TAB}def"));
  EXPECT_EQ(edit->textCursor().position(), 14);

  // A double click on a field inserts it as its button does.
  QTreeWidgetItem* pin = fields->topLevelItem(6);
  ASSERT_EQ(pin->text(0), QStringLiteral("PIN"));
  fields->scrollToItem(pin);
  const QRect rect = fields->visualItemRect(pin);
  ASSERT_TRUE(fields->viewport()->rect().contains(rect.center()));
  QTest::mouseClick(fields->viewport(), Qt::LeftButton, {}, rect.center());
  QTest::mouseDClick(fields->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("line1\nabc{TAB}<PIN>def"));

  // The window list is read again on "Refresh List".
  windows_.titles = {u"Notepad"};
  Find<QPushButton>(*dialog, "refreshList")->click();
  ASSERT_EQ(windows->topLevelItemCount(), 1);
  windows->setCurrentItem(windows->topLevelItem(0));
  PutCaret(*dialog, 0);
  Find<QPushButton>(*dialog, "insertWindow")->click();
  EXPECT_EQ(edit->toPlainText(), QStringLiteral("{#Notepad#}line1\nabc{TAB}<PIN>def"));

  Find<QPushButton>(*dialog, "ok")->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->Text(), u"{#Notepad#}line1\r\nabc{TAB}<PIN>def");
}

TEST_F(DataEditDialogWidgets, TypingUpdatesTheFindingsAndThePreview) {
  auto dialog = Open(u"<FAM>");
  auto* edit = Find<QPlainTextEdit>(*dialog, "dataEditText");
  auto* findings = Find<QTreeWidget>(*dialog, "findings");
  auto* preview = Find<QPlainTextEdit>(*dialog, "previewText");
  EXPECT_EQ(findings->topLevelItemCount(), 0);
  EXPECT_EQ(preview->toPlainText(), QStringLiteral("<FAM>"));

  edit->setFocus();
  PutCaret(*dialog, 5);
  QTest::keyClicks(edit, QStringLiteral("{TABB}"));
  ASSERT_EQ(findings->topLevelItemCount(), 1);
  EXPECT_EQ(findings->topLevelItem(0)->text(2), QStringLiteral("{TABB}"));
  EXPECT_EQ(findings->topLevelItem(0)->text(4), QStringLiteral("{TAB}"));
  ASSERT_TRUE(QDir().mkpath(KORVANE_TEST_ARTIFACTS));
  EXPECT_TRUE(dialog->grab().save(QStringLiteral(KORVANE_TEST_ARTIFACTS "/edit-data-finding.png")));
  // Choosing a finding selects its text.
  findings->setCurrentItem(findings->topLevelItem(0));
  EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("{TABB}"));

  // The preview follows once typing pauses; keys show as marks.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QStringLiteral("}x"));
  EXPECT_EQ(findings->topLevelItemCount(), 0);
  // The bound only keeps a broken run from hanging.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return preview->toPlainText() == QStringLiteral("<FAM>\u21E5x"); }, 60000))
      << preview->toPlainText().toStdString();

  // A window title: the preview renders for it.
  auto* title = Find<QComboBox>(*dialog, "previewTitle");
  EXPECT_EQ(title->count(), 3);  // none, and the two windows
  title->setEditText(QStringLiteral("Guest register"));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !renderer_.calls.empty() && renderer_.calls.back().title == u"Guest register"; },
      60000));
  EXPECT_EQ(renderer_.calls.back().templateText, u"<FAM>{TAB}x");

  // Another document.
  auto* document = Find<QComboBox>(*dialog, "previewDocument");
  ASSERT_GE(document->count(), 5);
  document->setCurrentIndex(2);
  QTest::keyClick(document, Qt::Key_Down);
  ASSERT_EQ(document->currentIndex(), 3);
  EXPECT_EQ(renderer_.calls.back().kind, kKindVehicle);

  EXPECT_TRUE(dialog->grab().save(QStringLiteral(KORVANE_TEST_ARTIFACTS "/edit-data.png")));
}

TEST_F(DataEditDialogWidgets, CancelAndEscapeLeaveTheText) {
  for (const bool escape : {false, true}) {
    auto dialog = Open(u"before");
    Find<QPlainTextEdit>(*dialog, "dataEditText")->setPlainText(QStringLiteral("after"));
    if (escape) {
      QTest::keyClick(dialog.get(), Qt::Key_Escape);
    } else {
      Find<QPushButton>(*dialog, "cancel")->click();
    }
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(dialog->Text(), u"before");
  }
}

TEST_F(DataEditDialogWidgets, TheMainWindowOpensItWithTheTemplateAndTakesItsOk) {
  test::RecordingDesktop desktop;
  NoSerialDevices devices;
  MainWindow window(desktop, devices);
  // Without the program's services the dialog does not open.
  EXPECT_EQ(window.RunEditData(u"kept"), std::nullopt);

  window.SetDataEditServices([this] { return DataEditServices{windows_, renderer_, {}}; });
  std::u16string opened;
  // The dialog runs modally: it is worked from the event loop once it shows.
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<DataEditDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    driver.stop();
    auto* edit = Find<QPlainTextEdit>(*dialog, "dataEditText");
    opened = edit->toPlainText().toStdU16String();
    edit->setPlainText(edit->toPlainText() + QStringLiteral("{ENTER}"));
    Find<QPushButton>(*dialog, "ok")->click();
  });
  driver.start(10);
  EXPECT_EQ(window.RunEditData(u"<FAM>\r\n<PIN>"), u"<FAM>\r\n<PIN>{ENTER}");
  EXPECT_EQ(opened, u"<FAM>\n<PIN>");
}

TEST(LineBreaks, PositionsMapBetweenTheWidgetAndCrLfText) {
  const std::u16string text = u"ab\r\ncd\r\n\r\ne";
  const QString shown = TextToWidget(text);
  EXPECT_EQ(shown, QStringLiteral("ab\ncd\n\ne"));
  EXPECT_EQ(TextFromWidget(shown), text);
  const struct {
    int widget;
    size_t text;
  } cases[] = {{0, 0}, {2, 2}, {3, 4}, {5, 6}, {6, 8}, {7, 10}, {8, 11}};
  for (const auto& c : cases) {
    EXPECT_EQ(TextOffset(shown, c.widget), c.text) << c.widget;
    EXPECT_EQ(WidgetPosition(text, c.text), c.widget) << c.text;
  }
  // Between CR and LF is before the line break; beyond the end is the end.
  EXPECT_EQ(WidgetPosition(text, 3), 2);
  EXPECT_EQ(WidgetPosition(text, 99), 8);
  EXPECT_EQ(TextOffset(shown, 99), 11u);
}

}  // namespace
}  // namespace korvane::qt
