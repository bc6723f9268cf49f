/*
 * Sets and reads Qt's clipboard from any thread by running the work on the user-interface thread.
 * OnUiThread runs the work directly on that thread; from any other thread it queues the work to
 * `ui_` and blocks on `done_` until the work has run or Close is called. SetText and Text report
 * that the program is ending when it returns false.
 */
#include "qt/qt_clipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QThread>
#include <memory>

namespace korvane::qt {
namespace {

bool SetOnUiThread(const QString& text, std::string& error) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(text, QClipboard::Clipboard);
  // On X11 the server may not have made us the selection's owner.
  if (QGuiApplication::platformName() == QStringLiteral("xcb") && !clipboard->ownsClipboard()) {
    error = "the X server did not make korvane the clipboard's owner";
    return false;
  }
  return true;
}

}  // namespace

template <typename Work>
bool QtClipboard::OnUiThread(Work work) {
  if (QThread::currentThread() == ui_.thread()) {
    work();
    return true;
  }
  // The flag is shared, so a queued lambda that runs after the waiter has stopped still writes to
  // live memory.
  auto finished = std::make_shared<bool>(false);
  {
    std::lock_guard lock(mutex_);
    // After Close nothing runs the queued work, so the call fails without waiting.
    if (closed_) return false;
  }
  QMetaObject::invokeMethod(
      &ui_,
      [this, finished, work] {
        work();
        {
          std::lock_guard lock(mutex_);
          *finished = true;
        }
        done_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  // Close also ends this wait; the result is then false unless the work had already finished.
  done_.wait(lock, [&] { return *finished || closed_; });
  return *finished;
}

bool QtClipboard::SetText(std::u16string_view text, std::string& error) {
  const QString shown = QString::fromStdU16String(std::u16string(text));
  auto taken = std::make_shared<bool>(false);
  auto why = std::make_shared<std::string>();
  if (!OnUiThread([shown, taken, why] { *taken = SetOnUiThread(shown, *why); })) {
    error = "the program is ending";
    return false;
  }
  if (!*taken) error = *why;
  return *taken;
}

std::optional<std::u16string> QtClipboard::Text(std::string& error) {
  auto text = std::make_shared<QString>();
  if (!OnUiThread([text] { *text = QGuiApplication::clipboard()->text(QClipboard::Clipboard); })) {
    error = "the program is ending";
    return std::nullopt;
  }
  // A clipboard without text and one holding empty text both give this error.
  if (text->isEmpty()) {
    error = "the clipboard holds no text";
    return std::nullopt;
  }
  return text->toStdU16String();
}

// Wakes every caller blocked in OnUiThread, and makes later calls from other threads fail at once.
void QtClipboard::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  done_.notify_all();
}

}  // namespace korvane::qt
