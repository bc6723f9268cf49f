/*
 * Holds the Qt forms of the two option dialogs. Each dialog builds its controls and fills them
 * from a logic object (CProgOptions or CFileOptionsDlg) that holds a copy of the caller's options.
 * It passes control input to that logic, and on OK hands it the final control values before
 * closing. The Run functions run a dialog on the stack and copy the logic's options back to the
 * caller only when it was accepted.
 */
#include "qt/option_dialogs.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace korvane::qt {
namespace {

QString ToQ(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
std::u16string FromQ(const QString& text) {
  return text.toStdU16String();
}

// The button is parented to `parent` and added to `row`; the object name lets it be found by name.
QPushButton* AddButton(QWidget* parent, QBoxLayout* row, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  row->addWidget(button);
  return button;
}

// OK (the default button) and Cancel at the bottom right.
void AddOkCancel(QDialog* dialog, QBoxLayout* layout, const char* okName, const char* cancelName) {
  // The stretch added before the buttons pushes both to the right edge of the row.
  auto* row = new QHBoxLayout();
  layout->addLayout(row);
  row->addStretch();
  QPushButton* ok = AddButton(dialog, row, "OK", okName);
  ok->setDefault(true);
  QPushButton* cancel = AddButton(dialog, row, "Cancel", cancelName);
  // QDialog::accept and reject are virtual, so OK reaches each dialog's own accept override, which
  // hands the values to the logic.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

ProgramOptionsDialog::ProgramOptionsDialog(const ProgramOptions& options, QWidget* parent)
    : QDialog(parent), logic_(options) {
  setObjectName(QStringLiteral("programOptions"));
  setWindowTitle(QStringLiteral("Program Options"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Popup window"), this);
  auto* groupLayout = new QVBoxLayout(group);
  const char* captions[] = {"Show Always", "Show warnings only", "Show Never"};
  const char* names[] = {"showAlways", "showWarningsOnly", "showNever"};
  // When the logic reports no mode, the optional compares unequal to every entry of kButtonModes,
  // so no button starts checked.
  const std::optional<std::int32_t> checked = logic_.CheckedMode();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // The three buttons share one group box and are auto-exclusive within it, so at most one is
    // checked at a time.
    buttons_[i] = new QRadioButton(QString::fromUtf8(captions[i]), group);
    buttons_[i]->setObjectName(QString::fromUtf8(names[i]));
    buttons_[i]->setChecked(checked == CProgOptions::kButtonModes[i]);
    groupLayout->addWidget(buttons_[i]);
  }
  layout->addWidget(group);
  AddOkCancel(this, layout, "programOptionsOk", "programOptionsCancel");
}

void ProgramOptionsDialog::accept() {
  // The order of the three flags matches the order of `buttons_` and of the captions above.
  logic_.OnOK({buttons_[0]->isChecked(), buttons_[1]->isChecked(), buttons_[2]->isChecked()});
  QDialog::accept();
}

FileOptionsDialog::FileOptionsDialog(const FileOptions& options, EditFormat editFormat,
                                     QWidget* parent)
    : QDialog(parent), logic_(options), editFormat_(std::move(editFormat)) {
  setObjectName(QStringLiteral("fileOptions"));
  setWindowTitle(QStringLiteral("File options"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  layout->addLayout(grid);
  const auto field = [&](const char* caption, const char* name, int row) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setMinimumWidth(280);
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    // The buddy lets the label's mnemonic, if it has one, move focus to its edit.
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  const auto sideButton = [&](const char* caption, const char* name, int row) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::fromUtf8(name));
    // Without this, a side button that has focus would become the default button, and Enter would
    // press it instead of OK.
    button->setAutoDefault(false);
    grid->addWidget(button, row, 2);
    return button;
  };
  savePath_ = field("Save Path:", "savePath", 0);
  QPushButton* browse = sideButton("Browse", "browse", 0);
  format_ = field("Filename format:", "filenameFormat", 1);
  QPushButton* editFormatButton = sideButton("Edit Format", "editFormat", 1);
  index_ = field("Current index:", "currentIndex", 2);
  // This is only a hint to input methods and does not stop other characters from being typed; the
  // logic receives the raw text.
  index_->setInputMethodHints(Qt::ImhDigitsOnly);

  auto* mode = new QGroupBox(QStringLiteral("Write mode:"), this);
  auto* modeLayout = new QHBoxLayout(mode);
  auto* append = new QRadioButton(QStringLiteral("Append"), mode);
  append->setObjectName(QStringLiteral("append"));
  auto* rewrite = new QRadioButton(QStringLiteral("Rewrite"), mode);
  rewrite->setObjectName(QStringLiteral("rewrite"));
  modeLayout->addWidget(append);
  modeLayout->addWidget(rewrite);
  layout->addWidget(mode);
  AddOkCancel(this, layout, "fileOptionsOk", "fileOptionsCancel");

  // A name holds no folder separator: one typed or pasted goes at once.
  connect(format_, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QString filtered = ToQ(CFileOptionsDlg::FilterFormat(FromQ(text)));
    if (filtered == text) return;
    // Assumes the removed characters lay before the cursor. For example, typing '/' into "ab"
    // gives "ab/" with the cursor at 3; filtered to "ab", the cursor moves back to 2. The clamp
    // keeps it from going below 0.
    const int cursor = format_->cursorPosition() - static_cast<int>(text.size() - filtered.size());
    // setText emits textChanged again, but the filtered text then equals itself, so the handler
    // returns without looping.
    format_->setText(filtered);
    format_->setCursorPosition(std::max(cursor, 0));
  });
  // clicked fires only on operator clicks, not on the setChecked call below, so the logic is not
  // told its own starting mode.
  connect(append, &QRadioButton::clicked, this, [this] { logic_.OnWriteMode(0); });
  connect(rewrite, &QRadioButton::clicked, this, [this] { logic_.OnWriteMode(1); });
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(editFormatButton, &QPushButton::clicked, this, [this] { EditFormatText(); });
  // An empty EditFormat function leaves the button disabled, so EditFormatText never calls an
  // empty function.
  editFormatButton->setEnabled(static_cast<bool>(editFormat_));

  const FileNameFields fields = logic_.NameFields();
  savePath_->setText(ToQ(fields.savePath));
  // The fields are filled after the filter is connected, so a stored format also passes through
  // it.
  format_->setText(ToQ(fields.format));
  index_->setText(ToQ(logic_.IndexText()));
  (logic_.IsRewrite() ? rewrite : append)->setChecked(true);
}

void FileOptionsDialog::Browse() {
  // The current directory is saved here and restored after the chooser closes, whether or not a
  // file was picked.
  const QString currentDirectory = QDir::currentPath();
  QFileDialog chooser(this);
  chooser.setObjectName(QStringLiteral("browseFile"));
  chooser.setAcceptMode(QFileDialog::AcceptSave);
  chooser.setFileMode(QFileDialog::AnyFile);
  chooser.setDefaultSuffix(QStringLiteral("txt"));
  chooser.setNameFilters({QStringLiteral("Txt Files(*.txt)"), QStringLiteral("All Files (*.*)")});
  // It opens in the folder that "Save Path:" names, when there is one.
  const QString path = savePath_->text();
  // Only '/' is searched. "/data/logs/out.txt" gives "/data/logs/". A path with no '/' gives -1 +
  // 1 = 0, so the result is empty and the chooser keeps its default folder.
  const QFileInfo folder(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
  if (!folder.filePath().isEmpty() && folder.isDir()) chooser.setDirectory(folder.filePath());
  chooser.selectFile(QStringLiteral("filename"));
  const bool chosen = chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty();
  QDir::setCurrent(currentDirectory);
  if (!chosen) return;
  // The logic splits the chosen file into a save path and a name format, which replace both
  // fields. The index and write mode are left unchanged.
  const FileNameFields fields =
      CFileOptionsDlg::FromChosenFile(FromQ(chooser.selectedFiles().constFirst()));
  savePath_->setText(ToQ(fields.savePath));
  format_->setText(ToQ(fields.format));
}

void FileOptionsDialog::EditFormatText() {
  // A nullopt result means the editor was cancelled, and the field keeps its text. An edited
  // result is flattened, and setText runs it through the separator filter too.
  const std::optional<std::u16string> edited = editFormat_(FromQ(format_->text()));
  if (edited) format_->setText(ToQ(CFileOptionsDlg::FlattenFormat(*edited)));
}

void FileOptionsDialog::accept() {
  // The field texts go to the logic unchecked; any validation of the index is left to OnOK.
  logic_.OnOK({FromQ(savePath_->text()), FromQ(format_->text())}, FromQ(index_->text()));
  QDialog::accept();
}

bool RunProgramOptionsDialog(QWidget* parent, ProgramOptions& options) {
  ProgramOptionsDialog dialog(options, parent);
  // A rejected dialog leaves `options` as it was.
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

bool RunFileOptionsDialog(QWidget* parent, FileOptions& options,
                          FileOptionsDialog::EditFormat editFormat) {
  FileOptionsDialog dialog(options, std::move(editFormat), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  options = dialog.Options();
  return true;
}

}  // namespace korvane::qt
