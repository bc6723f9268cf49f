// "Program Options" and "File options" on Qt: each edits a copy of what its
// caller hands it through the dialog's rules, and gives it back on OK.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "desktop/file_options.hpp"
#include "desktop/program_options.hpp"

class QLineEdit;
class QRadioButton;

namespace korvane::qt {

class ProgramOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  ProgramOptionsDialog(const ProgramOptions& options, QWidget* parent);
  const ProgramOptions& Options() const { return logic_.Options(); }

 protected:
  void accept() override;

 private:
  CProgOptions logic_;
  // In dialog order: "Show Always", "Show warnings only", "Show Never".
  std::array<QRadioButton*, 3> buttons_{};
};

class FileOptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // The template editor in file-name mode: the edited text, or nothing
  // when it was cancelled. Without one, "Edit Format" is disabled.
  using EditFormat = std::function<std::optional<std::u16string>(const std::u16string&)>;

  FileOptionsDialog(const FileOptions& options, EditFormat editFormat, QWidget* parent);
  const FileOptions& Options() const { return logic_.Options(); }

 protected:
  void accept() override;

 private:
  void Browse();
  void EditFormatText();

  CFileOptionsDlg logic_;
  EditFormat editFormat_;
  QLineEdit* savePath_ = nullptr;
  QLineEdit* format_ = nullptr;
  QLineEdit* index_ = nullptr;
};

// Each runs its dialog modally; true (with `options` changed) on OK.
bool RunProgramOptionsDialog(QWidget* parent, ProgramOptions& options);
bool RunFileOptionsDialog(QWidget* parent, FileOptions& options,
                          FileOptionsDialog::EditFormat editFormat);

}  // namespace korvane::qt
