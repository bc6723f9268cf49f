/*
 * Holds the Edit Data dialog's logic behind a view interface. It keeps the text, the list names
 * and the preview state, and it pushes each change to the view. The view's edit box holds the text
 * while the dialog is open, and m_text is synced from it on insert and on OK. The preview
 * documents are the last document read, when there is one, followed by the samples.
 */
#include "desktop/data_edit_dlg.hpp"

#include <algorithm>

namespace korvane {

// The last document comes first, so the default preview index of 0 selects it when it exists.
CDataEditDlg::CDataEditDlg(DataEditView& view, DataEditServices services)
    : view_(view), services_(std::move(services)) {
  if (services_.lastDocument) m_previewDocuments.push_back(*services_.lastDocument);
  const std::vector<PreviewDocument>& samples = SampleDocuments();
  m_previewDocuments.insert(m_previewDocuments.end(), samples.begin(), samples.end());
}

void CDataEditDlg::OnInitDialog() {
  // The names are kept in row order, so OnInsert can map a selected row back to its entry by name.
  const std::vector<EditListEntry>& keys = KeyListEntries(m_mode);
  m_keyNames.clear();
  for (const EditListEntry& entry : keys)
    m_keyNames.push_back(entry.name);
  m_fieldNames.clear();
  for (const EditListEntry& entry : FieldListEntries())
    m_fieldNames.push_back(entry.name);
  view_.SetListRows(EditList::kKeys, keys);
  view_.SetListRows(EditList::kFields, FieldListEntries());
  view_.SetEditText(m_text);
  view_.SetCaret(m_text.size());
  FillWindowList();

  std::vector<std::u16string> names;
  for (const PreviewDocument& document : m_previewDocuments)
    names.push_back(document.name);
  view_.SetPreviewDocuments(names, m_previewDocument);
  view_.ShowFindings(Findings(m_text));
  UpdatePreview();
}

void CDataEditDlg::FillWindowList() {
  m_windowTitles = services_.windows.Titles();
  view_.SetListRows(EditList::kWindows, WindowListEntries(m_windowTitles));
}

void CDataEditDlg::OnRefreshList() {
  FillWindowList();
}

void CDataEditDlg::OnInsert(EditList list) {
  m_text = view_.EditText();
  std::u16string inserted;
  // With no selection, or a row beyond the stored names, nothing is inserted, but the text is
  // still rewritten and checked again.
  if (const std::optional<size_t> row = view_.SelectedRow(list)) {
    switch (list) {
      case EditList::kKeys:
        if (*row < m_keyNames.size())
          inserted = InsertedText(KeyListEntries(m_mode), m_keyNames[*row]);
        break;
      case EditList::kFields:
        if (*row < m_fieldNames.size())
          inserted = InsertedText(FieldListEntries(), m_fieldNames[*row]);
        break;
      case EditList::kWindows:
        if (*row < m_windowTitles.size())
          inserted = WindowListEntries({m_windowTitles[*row]}).front().inserted;
        break;
    }
  }
  // After the selection, which stays in the text.
  const size_t at = std::min(view_.SelectionEnd(), m_text.size());
  m_text.insert(at, inserted);
  view_.SetEditText(m_text);
  view_.SetCaret(at + inserted.size());
  // Shows the findings only; the preview waits for its own call.
  OnTextChanged();
}

void CDataEditDlg::OnOK() {
  m_text = view_.EditText();
  view_.EndDialog(true);
}

void CDataEditDlg::OnCancel() {
  view_.EndDialog(false);
}

std::vector<lint::Finding> CDataEditDlg::Findings(const std::u16string& text) const {
  return m_mode == DataEditMode::kFileName ? lint::LintFileName(text) : lint::LintTemplate(text);
}

void CDataEditDlg::OnTextChanged() {
  // Checks the edit box, not m_text, which may be stale while the operator types.
  view_.ShowFindings(Findings(view_.EditText()));
}

void CDataEditDlg::OnPreviewDocument(size_t index) {
  // An out-of-range index leaves both the selection and the preview unchanged.
  if (index >= m_previewDocuments.size()) return;
  m_previewDocument = index;
  UpdatePreview();
}

void CDataEditDlg::OnPreviewTitle(const std::u16string& title) {
  m_previewTitle = title;
  UpdatePreview();
}

void CDataEditDlg::UpdatePreview() {
  view_.ShowPreview(BuildPreview(services_.renderer, m_mode, view_.EditText(),
                                 m_previewDocuments[m_previewDocument], m_previewTitle));
}

}  // namespace korvane
