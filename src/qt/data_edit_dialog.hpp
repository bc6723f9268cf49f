// "Edit Data" on Qt: the edit box, the key, field and window lists with
// their "<<" buttons, the checker's findings under the edit box, and the
// preview of the text for a document and a window title. Every event goes
// to CDataEditDlg; the window shows what it says.
#pragma once

#include <QDialog>
#include <QTextEdit>
#include <map>
#include <optional>
#include <string>

#include "desktop/data_edit_dlg.hpp"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;

namespace korvane::qt {

class DataEditDialog : public QDialog, public DataEditView {
  Q_OBJECT
 public:
  DataEditDialog(QWidget* parent, const std::u16string& text, DataEditMode mode,
                 DataEditServices services);

  // The text taken by OK.
  const std::u16string& Text() const { return logic_.m_text; }

  // DataEditView.
  void SetEditText(const std::u16string& text) override;
  std::u16string EditText() const override;
  size_t SelectionEnd() const override;
  void SetCaret(size_t position) override;
  void SetListRows(EditList list, const std::vector<EditListEntry>& rows) override;
  std::optional<size_t> SelectedRow(EditList list) const override;
  void ShowFindings(const std::vector<lint::Finding>& findings) override;
  void SetPreviewDocuments(const std::vector<std::u16string>& names, size_t selected) override;
  void ShowPreview(const TemplatePreview& preview) override;
  void EndDialog(bool ok) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override { logic_.OnCancel(); }

 private:
  void BuildControls();
  QWidget* BuildPreview();
  void SplitColumns();
  void Highlight();
  void SelectInEditBox(size_t offset, size_t length);

  CDataEditDlg logic_;
  // Set while the logic changes the edit box, so that the change is not
  // taken for the operator's.
  bool updating_ = false;
  QPlainTextEdit* edit_ = nullptr;
  std::map<EditList, QTreeWidget*> lists_;
  QTreeWidget* findings_ = nullptr;
  std::vector<lint::Finding> shownFindings_;
  QComboBox* previewDocument_ = nullptr;
  QComboBox* previewTitle_ = nullptr;
  QLabel* previewSection_ = nullptr;
  QPlainTextEdit* preview_ = nullptr;
  QLabel* previewNotes_ = nullptr;
  std::optional<lint::SectionChoice> shownSection_;
  // The preview waits for a pause in typing: it loads the formatter.
  QTimer* previewTimer_ = nullptr;
};

// Runs the dialog modally: the text taken by OK, nothing on Cancel.
std::optional<std::u16string> RunDataEditDialog(QWidget* parent, const std::u16string& text,
                                                DataEditMode mode, DataEditServices services);

}  // namespace korvane::qt
