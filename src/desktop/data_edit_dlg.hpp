// The "Edit Data" dialog's logic: a text of key tokens, document fields and
// window sections composed by picking entries from lists, with the
// template checker's findings kept up to date as the operator types, and a
// preview of the text rendered for a document and a window title.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop/data_edit_lists.hpp"
#include "desktop/template_preview.hpp"
#include "lint/template_lint.hpp"
#include "platform/common/top_level_windows.hpp"

namespace korvane {

enum class EditList { kKeys, kFields, kWindows };

// What the dialog's logic asks of its window. Positions count UTF-16 units
// of the edited text, whose line breaks are CR LF.
class DataEditView {
 public:
  virtual ~DataEditView() = default;

  // The edit box.
  virtual void SetEditText(const std::u16string& text) = 0;
  virtual std::u16string EditText() const = 0;
  // Where the selection ends (the caret, when nothing is selected).
  virtual size_t SelectionEnd() const = 0;
  virtual void SetCaret(size_t position) = 0;

  // A list's rows, replaced whole; the window list shows names only.
  virtual void SetListRows(EditList list, const std::vector<EditListEntry>& rows) = 0;
  // The first selected row of a list; none when nothing is selected.
  virtual std::optional<size_t> SelectedRow(EditList list) const = 0;

  // The checker's findings on the text in the edit box, in text order.
  virtual void ShowFindings(const std::vector<lint::Finding>& findings) = 0;
  // The documents the preview can render for, and the one it renders.
  virtual void SetPreviewDocuments(const std::vector<std::u16string>& names, size_t selected) = 0;
  virtual void ShowPreview(const TemplatePreview& preview) = 0;

  // Closes the dialog: true for OK.
  virtual void EndDialog(bool ok) = 0;
};

// The parts of the program the dialog reads without owning.
struct DataEditServices {
  platform::TopLevelWindows& windows;
  TemplateRenderer& renderer;
  // The document read last; none before the first read.
  std::optional<PreviewDocument> lastDocument;
};

class CDataEditDlg {
 public:
  CDataEditDlg(DataEditView& view, DataEditServices services);

  // The caller sets these before the dialog opens, and reads m_text back
  // after OK.
  std::u16string m_text;
  DataEditMode m_mode = DataEditMode::kTemplate;

  // Fills the lists, puts the text into the edit box with the caret at its
  // end, and shows its findings and its preview.
  void OnInitDialog();
  // "<<" beside each list, or a double click on one of its entries: the
  // selected entry's text inserted after the edit box's selection.
  void OnInsert(EditList list);
  // "Refresh List": the window list again, from the desktop.
  void OnRefreshList();
  // OK takes the edit box's text; Cancel leaves m_text as it was.
  void OnOK();
  void OnCancel();

  // The edit box changed: its findings again (the checker is cheap).
  void OnTextChanged();
  // The preview's document (an index into PreviewDocuments) and window
  // title; each renders the preview again.
  void OnPreviewDocument(size_t index);
  void OnPreviewTitle(const std::u16string& title);
  // Renders the preview of the edit box's text. The window calls it when
  // the operator pauses, since a rendering loads the formatter.
  void UpdatePreview();

  const std::vector<std::u16string>& WindowTitles() const { return m_windowTitles; }
  // The document read last, if any, then the samples.
  const std::vector<PreviewDocument>& PreviewDocuments() const { return m_previewDocuments; }

 private:
  void FillWindowList();
  std::vector<lint::Finding> Findings(const std::u16string& text) const;

  DataEditView& view_;
  DataEditServices services_;
  std::vector<std::u16string> m_windowTitles;
  std::vector<std::u16string> m_keyNames;
  std::vector<std::u16string> m_fieldNames;
  std::vector<PreviewDocument> m_previewDocuments;
  size_t m_previewDocument = 0;
  std::u16string m_previewTitle;
};

}  // namespace korvane
