// The compact window on its widgets: its buttons and keys reach the logic,
// the status pane shows what the logic sets, and the window goes away only
// once no command of it is running.
#include "qt/compact_window.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "support/recording_desktop.hpp"

namespace korvane::qt {
namespace {

class RecordingOwner : public CompactWindowOwner {
 public:
  void OnConfigureReader() override { calls.push_back("configure reader"); }
  void OnCompactWindowUnlocked() override { calls.push_back("unlocked"); }
  void OnCompactWindowClosed() override { calls.push_back("closed"); }
  std::vector<std::string> calls;
};

QPushButton* Button(QWidget& window, const char* name) {
  auto* button = window.findChild<QPushButton*>(QString::fromUtf8(name));
  EXPECT_NE(button, nullptr) << name;
  return button;
}

void ProcessDeferredDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Enters `code` into the unlock dialog once it runs; `before` happens first.
void EnterCode(const QString& code, std::function<void()> before = {}) {
  QTimer::singleShot(0, [code, before = std::move(before)] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("unlockCode"));
    ASSERT_NE(edit, nullptr);
    edit->setText(code);
    if (before) before();
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("unlockOk"))) ok->click();
  });
}

TEST(CompactWindowView, ShowsTheStatusAndForwardsEachCommand) {
  struct Case {
    const char* name;
    std::function<void(CompactWindow&)> act;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Configure Reader",
       [](CompactWindow& w) { Button(w, "compactConfigureReader")->click(); },
       {"configure reader"}},
      {"Minimize", [](CompactWindow& w) { Button(w, "compactMinimize")->click(); }, {"closed"}},
      {"Enter", [](CompactWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }, {"closed"}},
      {"Escape", [](CompactWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, {"closed"}},
      {"the close box", [](CompactWindow& w) { w.close(); }, {"closed"}},
      {"the operator code",
       [](CompactWindow& w) {
         EnterCode(QStringLiteral("604218"));
         Button(w, "compactUnlock")->click();
       },
       {"unlocked", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOwner owner;
    test::RecordingDesktop desktop;
    QPointer<CompactWindow> window = new CompactWindow(owner, desktop);
    window->show();
    auto* pane = window->findChild<QLabel*>(QStringLiteral("compactStatusPane"));
    ASSERT_NE(pane, nullptr);
    window->Logic().SetStatusText(u"Status: Device Connected!");
    window->Logic().Refresh();
    EXPECT_EQ(pane->text(), QStringLiteral("Status: Device Connected!"));

    c.act(*window);
    EXPECT_EQ(owner.calls, c.calls);
    ProcessDeferredDeletes();
    const bool closes = c.calls.back() == "closed";
    EXPECT_EQ(window.isNull(), closes);
    delete window.data();
  }
}

TEST(CompactWindowView, AWrongCodeLeavesItOpen) {
  RecordingOwner owner;
  test::RecordingDesktop desktop;
  QPointer<CompactWindow> window = new CompactWindow(owner, desktop);
  window->show();
  EnterCode(QStringLiteral("123456"));
  Button(*window, "compactUnlock")->click();
  // The wrong code's message box belongs to the unlock dialog.
  EXPECT_EQ(desktop.messages(),
            std::vector<std::string>{"Wrong Code: The entered code is invalid!"});
  EXPECT_TRUE(owner.calls.empty());
  ProcessDeferredDeletes();
  ASSERT_FALSE(window.isNull());
  EXPECT_TRUE(window->isVisible());
  delete window.data();
}

// The main window closes it from the tray while its unlock dialog is open:
// the dialog goes, the code counts for nothing, and the window is deleted
// only after its Unlock command has returned.
TEST(CompactWindowView, ClosedUnderItsOwnUnlockDialog) {
  RecordingOwner owner;
  test::RecordingDesktop desktop;
  QPointer<CompactWindow> window = new CompactWindow(owner, desktop);
  window->show();
  bool aliveAfterClose = false;
  EnterCode(QStringLiteral("604218"), [&] {
    window->Logic().Close();
    ProcessDeferredDeletes();
    aliveAfterClose = !window.isNull();
  });
  Button(*window, "compactUnlock")->click();
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"closed"});
  ProcessDeferredDeletes();
  EXPECT_TRUE(window.isNull());
}

}  // namespace
}  // namespace korvane::qt
