#include "qt/compact_window.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/dialogs.hpp"
#include "qt/status_pane.hpp"
#include "qt/tray_icons.hpp"

namespace korvane::qt {

CompactWindow::CompactWindow(CompactWindowOwner& owner, platform::Desktop& desktop)
    : QDialog(nullptr), desktop_(desktop), logic_(owner, *this) {
  setObjectName(QStringLiteral("compactWindow"));
  setWindowTitle(QStringLiteral("Korvane"));
  setWindowIcon(TrayIconImage(TrayIcon::kNormal));
  // No parent: a window of its own on the taskbar, as the main window is.
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  const auto button = [&](const char* caption, const char* name, void (CModeless::*command)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);  // Enter is the dialog's OK, not a button
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, command] { Run([&] { (logic_.*command)(); }); });
  };
  button("Configure Reader", "compactConfigureReader", &CModeless::OnConfigureReader);
  button("Unlock", "compactUnlock", &CModeless::OnUnlock);
  button("Minimize", "compactMinimize", &CModeless::OnMinimize);

  status_ = AddStatusPane(layout, this, QStringLiteral("compactStatusPane"));
  status_->setMinimumWidth(200);

  logic_.OnInitDialog();
}

template <typename Command>
void CompactWindow::Run(Command command) {
  ++running_;
  command();
  --running_;
  if (running_ == 0 && destroyPending_) deleteLater();
}

void CompactWindow::SetStatusPane(const std::u16string& text) {
  status_->setText(QString::fromStdU16String(text));
}

std::optional<std::u16string> CompactWindow::RunUnlockDialog() {
  return qt::RunUnlockDialog(this, desktop_);
}

void CompactWindow::DestroyWindow() {
  hide();
  if (running_ == 0) {
    deleteLater();
    return;
  }
  // A command of this window is still on the stack: a dialog it opened
  // goes with the window, and the window itself once the command returns.
  destroyPending_ = true;
  for (QDialog* dialog : findChildren<QDialog*>())
    dialog->reject();
}

void CompactWindow::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void CompactWindow::accept() {
  Run([this] { logic_.OnOK(); });
}

void CompactWindow::reject() {
  Run([this] { logic_.OnCancel(); });
}

}  // namespace korvane::qt
