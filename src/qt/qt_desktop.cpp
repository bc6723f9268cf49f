#include "qt/qt_desktop.hpp"

#include <QMessageBox>
#include <QThread>
#include <memory>

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"

namespace korvane::qt {
namespace {

void ShowBox(const QString& text, const QString& caption, platform::MessageIcon icon) {
  const QMessageBox::Icon boxIcon = icon == platform::MessageIcon::kError ? QMessageBox::Critical
                                    : icon == platform::MessageIcon::kWarning ? QMessageBox::Warning
                                    : icon == platform::MessageIcon::kInformation
                                        ? QMessageBox::Information
                                        : QMessageBox::NoIcon;
  QMessageBox box(boxIcon, caption, text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("messageBox"));
  box.exec();
}

}  // namespace

void QtDesktop::ShowMessage(std::u16string_view text, std::u16string_view caption,
                            platform::MessageIcon icon) {
  const QString qtext = QString::fromStdU16String(std::u16string(text));
  const QString qcaption = QString::fromStdU16String(std::u16string(caption));
  if (QThread::currentThread() == ui_.thread()) {
    ShowBox(qtext, qcaption, icon);
    return;
  }
  auto done = std::make_shared<bool>(false);
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      platform::Log(platform::LogLevel::kInfo,
                    "not shown, the program is ending: " + platform::Utf16ToUtf8(caption) + ": " +
                        platform::Utf16ToUtf8(text));
      return;
    }
  }
  QMetaObject::invokeMethod(
      &ui_,
      [this, done, qtext, qcaption, icon] {
        ShowBox(qtext, qcaption, icon);
        {
          std::lock_guard lock(mutex_);
          *done = true;
        }
        answered_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return *done || closed_; });
}

void QtDesktop::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  answered_.notify_all();
}

}  // namespace korvane::qt
