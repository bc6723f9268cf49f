/*
 * Shows message boxes on the user-interface thread for callers on any thread. ShowMessage forwards
 * to ShowMessageWithCause with an empty cause. On that thread the modal box is shown at once. From
 * another thread, ShowBox is queued to `ui_` and the caller waits on `answered_` until the box is
 * closed or Close is called. After Close, boxes asked for from other threads are only logged.
 */
#include "qt/qt_desktop.hpp"

#include <QMessageBox>
#include <QThread>
#include <memory>
#include <string>

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"

namespace korvane::qt {
namespace {

// The cause, when there is one, is the box's details: the operator reads
// the message as it always reads, and can open what the system said.
void ShowBox(const QString& text, const QString& caption, platform::MessageIcon icon,
             const QString& cause) {
  // Any icon value other than the three named ones maps to no icon.
  const QMessageBox::Icon boxIcon = icon == platform::MessageIcon::kError ? QMessageBox::Critical
                                    : icon == platform::MessageIcon::kWarning ? QMessageBox::Warning
                                    : icon == platform::MessageIcon::kInformation
                                        ? QMessageBox::Information
                                        : QMessageBox::NoIcon;
  QMessageBox box(boxIcon, caption, text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("messageBox"));
  // An empty cause leaves the box without a details section.
  if (!cause.isEmpty()) box.setDetailedText(cause);
  // The message is logged before exec, so the log holds it even when the box is never answered.
  platform::Log(platform::LogLevel::kInfo,
                "box: " + caption.toStdString() + ": " + text.toStdString() +
                    (cause.isEmpty() ? std::string() : " (" + cause.toStdString() + ")"));
  // exec runs a nested event loop and returns only when the operator closes the box.
  box.exec();
}

}  // namespace

void QtDesktop::ShowMessage(std::u16string_view text, std::u16string_view caption,
                            platform::MessageIcon icon) {
  ShowMessageWithCause(text, caption, icon, {});
}

void QtDesktop::ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                                     platform::MessageIcon icon, std::string_view cause) {
  const QString qtext = QString::fromStdU16String(std::u16string(text));
  const QString qcaption = QString::fromStdU16String(std::u16string(caption));
  // The cause is read as UTF-8 with its explicit length, so it need not end in a null character.
  const QString qcause = QString::fromUtf8(cause.data(), static_cast<qsizetype>(cause.size()));
  if (QThread::currentThread() == ui_.thread()) {
    ShowBox(qtext, qcaption, icon, qcause);
    return;
  }
  // The flag is shared, so the queued lambda can still set it after this call has returned on
  // Close.
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard lock(mutex_);
    // Once closed, the message goes only to the log, with caption and text converted to UTF-8.
    if (closed_) {
      platform::Log(platform::LogLevel::kInfo,
                    "not shown, the program is ending: " + platform::Utf16ToUtf8(caption) + ": " +
                        platform::Utf16ToUtf8(text));
      return;
    }
  }
  QMetaObject::invokeMethod(
      &ui_,
      [this, done, qtext, qcaption, qcause, icon] {
        ShowBox(qtext, qcaption, icon, qcause);
        {
          std::lock_guard lock(mutex_);
          *done = true;
        }
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  // Returns when the box has been closed or when Close is called.
  answered_.wait(lock, [&] { return *done || closed_; });
}

// Wakes every thread waiting in ShowMessageWithCause; later calls from other threads only log.
void QtDesktop::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  answered_.notify_all();
}

}  // namespace korvane::qt
