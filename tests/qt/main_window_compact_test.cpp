// The main window on Qt with its logic: the tray's double click opens and
// closes a real compact window, which shows every status the main window
// shows and brings the main window back for the operator code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "desktop/desktop_status_display.hpp"
#include "desktop/korvane_dlg.hpp"
#include "device/status_code.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "qt/idle_services.hpp"
#include "qt/main_window.hpp"
#include "support/recording_desktop.hpp"
#include "support/temp_dir.hpp"

namespace korvane::qt {
namespace {

// Returns a marker text in place of dereferencing a null label, so a missing pane shows up as a
// mismatch in the comparison rather than a crash.
std::string PaneText(QWidget* window, const char* name) {
  auto* pane = window->findChild<QLabel*>(QString::fromUtf8(name));
  return pane != nullptr ? pane->text().toStdString() : "<no pane>";
}

// Runs the real dialog logic over the real Qt main window, with idle hot keys, presence and
// popups, and a clock that reads now_, which only ShowStatus moves forward.
class MainWindowWithCompact : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader factory returns an empty pointer, and the folder service points the logic at the
    // temporary folder.
    logic_ = std::make_unique<CKorvaneDlg>(
        view_, reading_, desktop_, display_,
        MainWindowServices{hotKeys_, presence_, [] { return std::unique_ptr<ReaderControl>(); },
                           [this] { return now_; }, [](int) {}, [this] { return folder_.path(); }});
    // The controller is cleared in TearDown after OnDestroy, because logic_ is declared last and
    // so is destroyed before view_, which must not keep a pointer to it.
    view_.SetController(logic_.get());
    logic_->OnInitDialog();
    // Fires the timer that hides the window after start, as a started program would, before any
    // test opens the compact window.
    logic_->OnTimer(MainTimer::kHideAfterStart);
  }
  void TearDown() override {
    logic_->OnDestroy();
    view_.SetController(nullptr);
  }
  // The status display steps until every status pushed has been shown.
  void ShowStatus(std::int32_t code) {
    logic_->PushStatus(code, 0);
    // Each step moves the clock 10000 ahead and fires the status timer, until the queue of pushed
    // statuses is empty.
    while (!logic_->Statuses().Empty()) {
      now_ += 10000;
      logic_->OnTimer(MainTimer::kStatus);
    }
  }

  // Members are built in declaration order, so reading_ and display_ come after the keyboard,
  // foreground window, view and popups they take.
  test::TempDir folder_;
  test::RecordingDesktop desktop_;
  NoSerialDevices devices_;
  platform::RecordingKeyboard keyboard_;
  platform::FixedForegroundWindow foreground_{u""};
  Serial_read reading_{keyboard_, foreground_};
  MainWindow view_{desktop_, devices_};
  NoPopups popups_;
  DesktopStatusDisplay display_{view_, popups_, [](int, int) {}};
  NoHotKeys hotKeys_;
  NoPresence presence_;
  std::int32_t now_ = 1000;
  std::unique_ptr<CKorvaneDlg> logic_;
};

TEST_F(MainWindowWithCompact, DoubleClicksOpenAndCloseItAndStatusesShowInBoth) {
  logic_->OnTrayDoubleClick();
  QPointer<CompactWindow> compact = view_.Compact();
  ASSERT_FALSE(compact.isNull());
  EXPECT_TRUE(compact->isVisible());
  EXPECT_EQ(compact->windowTitle(), QStringLiteral("Korvane"));
  // When it opens, the compact pane copies the status the main pane already shows.
  EXPECT_EQ(PaneText(compact, "compactStatusPane"), PaneText(&view_, "statusPane"));

  for (const std::int32_t code : {kStatusConnected, kStatusReadingError}) {
    const std::string before = PaneText(&view_, "statusPane");
    ShowStatus(code);
    // Each code must change the main pane, so the equality that follows shows the compact pane
    // followed a real change.
    EXPECT_NE(PaneText(&view_, "statusPane"), before) << code;
    EXPECT_EQ(PaneText(compact, "compactStatusPane"), PaneText(&view_, "statusPane")) << code;
  }

  logic_->OnTrayDoubleClick();
  EXPECT_TRUE(logic_->IsCompactClosed());
  // The window leaves the view at once, but the object itself goes only when the posted deferred
  // deletes are processed.
  EXPECT_EQ(view_.Compact(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(compact.isNull());

  // Closed by its own button, the next double click opens a new one.
  logic_->OnTrayDoubleClick();
  ASSERT_NE(view_.Compact(), nullptr);
  view_.Compact()->findChild<QPushButton*>(QStringLiteral("compactMinimize"))->click();
  EXPECT_TRUE(logic_->IsCompactClosed());
  logic_->OnTrayDoubleClick();
  EXPECT_NE(view_.Compact(), nullptr);
  EXPECT_FALSE(logic_->IsCompactClosed());
}

TEST_F(MainWindowWithCompact, TheOperatorCodeShowsTheMainWindowStillLocked) {
  logic_->OnTrayDoubleClick();
  ASSERT_NE(view_.Compact(), nullptr);
  // The click below blocks in the modal unlock dialog, so the code is entered from a zero timer
  // that runs inside that dialog's event loop.
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("unlockCode"))->setText(QStringLiteral("604218"));
    dialog->findChild<QPushButton*>(QStringLiteral("unlockOk"))->click();
  });
  view_.Compact()->findChild<QPushButton*>(QStringLiteral("compactUnlock"))->click();
  EXPECT_EQ(view_.Compact(), nullptr);
  EXPECT_TRUE(logic_->IsCompactClosed());
  // After the operator code the main window is shown in state 0, yet the lock stays on and Add
  // stays disabled.
  EXPECT_EQ(logic_->WindowState(), 0);
  EXPECT_TRUE(view_.isVisible());
  EXPECT_TRUE(logic_->IsLocked());
  EXPECT_FALSE(view_.findChild<QPushButton*>(QStringLiteral("add"))->isEnabled());
}

}  // namespace
}  // namespace korvane::qt
