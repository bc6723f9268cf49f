// The "Edit Data" dialog's window as plain members, and a renderer and a
// window list that say what they were asked.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop/data_edit_dlg.hpp"

namespace korvane::test {

// Every call the dialog makes lands in a public member for the test to read, and the test sets the
// selection and the edit text directly. The object is shared by every dialog a fixture opens.
class FakeDataEditView : public DataEditView {
 public:
  void SetEditText(const std::u16string& t) override { text = t; }
  std::u16string EditText() const override { return text; }
  size_t SelectionEnd() const override { return selectionEnd; }
  // Moving the caret also collapses the selection there, so a later insertion without a new
  // selection end goes in right after the previous one.
  void SetCaret(size_t position) override {
    caret = position;
    selectionEnd = position;
  }
  void SetListRows(EditList list, const std::vector<EditListEntry>& r) override { rows[list] = r; }
  // A list with no entry and a list holding an empty optional both read as nothing selected.
  std::optional<size_t> SelectedRow(EditList list) const override {
    const auto found = selected.find(list);
    return found == selected.end() ? std::nullopt : found->second;
  }
  void ShowFindings(const std::vector<lint::Finding>& f) override {
    findings = f;
    // Counts calls, so a test can tell that findings were pushed again even when the list is
    // unchanged.
    ++findingsShown;
  }
  void SetPreviewDocuments(const std::vector<std::u16string>& names, size_t current) override {
    documents = names;
    documentSelected = current;
  }
  void ShowPreview(const TemplatePreview& p) override { preview = p; }
  void EndDialog(bool ok) override { ended = ok; }

  std::u16string text;
  size_t selectionEnd = 0;
  // Stays empty until the dialog first places the caret.
  std::optional<size_t> caret;
  std::map<EditList, std::vector<EditListEntry>> rows;
  std::map<EditList, std::optional<size_t>> selected;
  std::vector<lint::Finding> findings;
  int findingsShown = 0;
  std::vector<std::u16string> documents;
  size_t documentSelected = 0;
  std::optional<TemplatePreview> preview;
  // Empty until EndDialog is called, and then it holds whether the dialog ended with OK.
  std::optional<bool> ended;
};

class FakeWindows : public platform::TopLevelWindows {
 public:
  std::vector<std::u16string> Titles() override { return titles; }
  std::vector<std::u16string> titles;
};

// "Renders" a template as its own text, so a preview shows what the key
// player makes of it.
class EchoRenderer : public TemplateRenderer {
 public:
  // Records each call's arguments and returns the template text itself as the rendering, with the
  // other parts empty and false. The preview then shows only what the key view makes of the raw
  // template.
  RenderedTemplate Render(const DocumentRecord& document, std::int32_t kind,
                          std::u16string_view templateText, const std::u16string& title) override {
    calls.push_back({document, kind, std::u16string(templateText), title});
    return {std::u16string(templateText), {}, {}, false};
  }
  struct Call {
    DocumentRecord document;
    std::int32_t kind;
    std::u16string templateText;
    std::u16string title;
  };
  std::vector<Call> calls;
};

}  // namespace korvane::test
