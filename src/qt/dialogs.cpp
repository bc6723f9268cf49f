/*
 * Builds the three small modal dialogs in code. Each function makes a QDialog on the stack,
 * parents every widget and layout to it so they go with it, wires its buttons to accept or reject,
 * and runs exec; the answer is read from the widgets after exec returns. The unlock dialog hands
 * the code to CUnlockDlg before returning it, and the reader dialog takes its port list and
 * starting row from OpenReaderConfiguration.
 */
#include "qt/dialogs.hpp"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/unlock_dialog.hpp"
#include "platform/common/log.hpp"

namespace korvane::qt {
namespace {

QString ToQ(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

// The button is owned by the dialog through its parent, and the object name lets it be found by
// name.
QPushButton* AddButton(QDialog& dialog, QBoxLayout* row, const QString& caption,
                       const QString& name) {
  auto* button = new QPushButton(caption, &dialog);
  button->setObjectName(name);
  row->addWidget(button);
  return button;
}

}  // namespace

std::optional<std::u16string> RunUnlockDialog(QWidget* parent, platform::Desktop& desktop) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("unlockDialog"));
  dialog.setWindowTitle(QStringLiteral("Enter Code to Unlock:"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* code = new QLineEdit(&dialog);
  code->setObjectName(QStringLiteral("unlockCode"));
  // Password echo masks the code while it is typed.
  code->setEchoMode(QLineEdit::Password);
  layout->addWidget(code);
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  row->addStretch();
  QPushButton* ok = AddButton(dialog, row, QStringLiteral("OK"), QStringLiteral("unlockOk"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  code->setFocus();
  // Only OK accepts; Escape or the window's close button rejects, so CUnlockDlg never sees a code
  // from a cancelled dialog.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const std::u16string entered = code->text().toStdU16String();
  // The code is handled after the dialog has closed, and it is returned whatever OnOK made of it.
  CUnlockDlg(desktop).OnOK(entered);
  return entered;
}

void RunAboutBox(QWidget* parent, const std::u16string& version) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("aboutBox"));
  dialog.setWindowTitle(QStringLiteral("About Korvane"));
  auto* layout = new QVBoxLayout(&dialog);
  // A read-only line edit shows the version: it can be selected and copied but not changed.
  auto* text = new QLineEdit(QStringLiteral("Korvane v") + ToQ(version), &dialog);
  text->setObjectName(QStringLiteral("aboutVersion"));
  text->setReadOnly(true);
  text->setMinimumWidth(220);
  platform::Log(platform::LogLevel::kInfo,
                "box: " + dialog.windowTitle().toStdString() + ": " + text->text().toStdString());
  layout->addWidget(text);
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  row->addStretch();
  QPushButton* ok = AddButton(dialog, row, QStringLiteral("Ok"), QStringLiteral("aboutOk"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // The result is not needed: the box only shows the version and closes either way.
  dialog.exec();
}

std::optional<std::u16string> RunReaderConfigurationDialog(QWidget* parent,
                                                           const std::u16string& comport,
                                                           SerialDeviceList& devices) {
  // The port list and starting row are worked out before any widget exists, from the configured
  // port and the devices present now.
  const ReaderConfiguration choice = OpenReaderConfiguration(comport, devices.Present());
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("readerConfiguration"));
  dialog.setWindowTitle(QStringLiteral("Reader Configuration"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QGroupBox(QStringLiteral("Available Ports"), &dialog);
  auto* groupLayout = new QVBoxLayout(group);
  auto* ports = new QComboBox(group);
  ports->setObjectName(QStringLiteral("availablePorts"));
  // Editable with NoInsert: a port name that is not listed can be typed, and it stays out of the
  // list but comes back in currentText.
  ports->setEditable(true);
  ports->setInsertPolicy(QComboBox::NoInsert);
  for (const std::u16string& port : choice.ports)
    ports->addItem(ToQ(port));
  ports->setCurrentIndex(choice.selected);
  groupLayout->addWidget(ports);
  layout->addWidget(group);
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  row->addStretch();
  QPushButton* connect =
      AddButton(dialog, row, QStringLiteral("Connect"), QStringLiteral("connectButton"));
  connect->setDefault(true);
  QPushButton* cancel =
      AddButton(dialog, row, QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
  QObject::connect(connect, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // currentText gives the typed name when the operator typed one, and the chosen row's name
  // otherwise.
  return ports->currentText().toStdU16String();
}

}  // namespace korvane::qt
