// The desktop services of the Qt program: message boxes that carry the
// system's cause as their details, and the clipboard that korvane itself
// serves to other X clients, whichever thread asks.
#include "qt/qt_desktop.hpp"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/common/clipboard.hpp"
#include "platform/common/text.hpp"
#include "qt/qt_clipboard.hpp"
#include "qt/window_watch.hpp"

namespace korvane::qt {
namespace {

// Runs `work` on a thread of its own while the event loop turns, as the
// reader link does beside the user-interface thread.
template <typename Work>
void OnOtherThread(Work work) {
  std::atomic<bool> done{false};
  std::thread thread([&] {
    work();
    done = true;
  });
  const bool finished = WaitUntil([&] { return done.load(); });
  thread.join();
  EXPECT_TRUE(finished);
}

TEST(QtDesktopBox, ShowsTheCauseAsTheBoxDetails) {
  struct Case {
    bool fromOtherThread;
    const char* cause;
  };
  const Case cases[] = {
      {false, "cannot open /dev/ttyUSB0: Permission denied"},
      {true, "cannot open /dev/ttyUSB0: Permission denied"},
      {false, ""},
      {true, ""},
  };
  QObject ui;
  QtDesktop desktop(ui);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fromOtherThread ? "reader thread, " : "ui thread, ") + "cause \"" +
                 c.cause + "\"");
    QString text, caption, details;
    WhenModalShows([&](QWidget& shown) {
      auto* box = qobject_cast<QMessageBox*>(&shown);
      ASSERT_NE(box, nullptr);
      text = box->text();
      caption = box->windowTitle();
      details = box->detailedText();
      box->accept();
    });
    const auto show = [&] {
      desktop.ShowMessageWithCause(u"Check Control Panel Settings", u"Korvane",
                                   platform::MessageIcon::kError, c.cause);
    };
    if (c.fromOtherThread)
      OnOtherThread(show);
    else
      show();
    EXPECT_EQ(text, QStringLiteral("Check Control Panel Settings"));
    EXPECT_EQ(caption, QStringLiteral("Korvane"));
    EXPECT_EQ(details, QString::fromUtf8(c.cause));
  }
}

// What korvane puts on the clipboard is read by another client of the X
// server (our own X11 reader, on a connection of its own), while korvane's
// event loop serves it.
TEST(QtClipboardOnX11, TextSetInTheProgramIsReadByAnotherClient) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X display (tools/test.sh starts one)";
  QObject ui;
  QtClipboard clipboard(ui);
  platform::SetSystemClipboard(&clipboard);
  struct Case {
    bool fromOtherThread;
    std::u16string text;
  };
  const Case cases[] = {
      {false, u"Ivanov\tGeorgi\r\nИванов Георги"},
      {true, u"CA 1234 AB\tWVWZZZ1JZ3W386752"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromOtherThread ? "set on the reader thread" : "set on the ui thread");
    bool set = false;
    std::string error;
    const auto setText = [&] { set = platform::SetSystemClipboardText(c.text, error); };
    if (c.fromOtherThread)
      OnOtherThread(setText);
    else
      setText();
    ASSERT_TRUE(set) << error;

    std::optional<std::u16string> read;
    std::string readError;
    OnOtherThread([&] {
      const auto other = platform::OpenClipboard(readError);
      if (other) read = other->Text(readError);
    });
    ASSERT_TRUE(read.has_value()) << readError;
    EXPECT_EQ(platform::Utf16ToUtf8(*read), platform::Utf16ToUtf8(c.text));
  }
  platform::SetSystemClipboard(nullptr);
  clipboard.Close();
}

TEST(QtClipboardClosed, RefusesOtherThreadsOnceTheProgramEnds) {
  QObject ui;
  QtClipboard clipboard(ui);
  clipboard.Close();
  bool set = true;
  std::string error;
  OnOtherThread([&] { set = clipboard.SetText(u"late", error); });
  EXPECT_FALSE(set);
  EXPECT_EQ(error, "the program is ending");
}

}  // namespace
}  // namespace korvane::qt
