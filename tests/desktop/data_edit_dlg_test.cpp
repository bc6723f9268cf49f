// The "Edit Data" dialog's rules without a window: inserting list entries,
// the lists, OK and Cancel, the findings and the preview.
#include "desktop/data_edit_dlg.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/fake_data_edit_view.hpp"
#include "platform/common/text.hpp"
#include "recognition/placeholders.hpp"

namespace korvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gathers the name of each list entry, in order, so a list's contents can be compared as plain
// strings. An empty list gives an empty vector.
std::vector<std::u16string> Names(const std::vector<EditListEntry>& entries) {
  std::vector<std::u16string> names;
  for (const EditListEntry& entry : entries)
    names.push_back(entry.name);
  return names;
}

// The fake view, window list and renderer live as long as the fixture, and the dialog is held in
// an optional, so one test can open several dialogs over the same fakes. The view's state is not
// reset between openings.
class DataEditDialog : public ::testing::Test {
 protected:
  // Each call destroys any earlier dialog and builds a new one. m_text and m_mode are set before
  // OnInitDialog because opening is what fills the edit box, the caret, the lists, the findings
  // and the preview from them. With no last document given, the preview uses the samples.
  CDataEditDlg& Open(std::u16string text, DataEditMode mode = DataEditMode::kTemplate,
                     std::optional<PreviewDocument> last = std::nullopt) {
    dialog_.emplace(view_, DataEditServices{windows_, renderer_, std::move(last)});
    dialog_->m_text = std::move(text);
    dialog_->m_mode = mode;
    dialog_->OnInitDialog();
    return *dialog_;
  }

  test::FakeDataEditView view_;
  test::FakeWindows windows_;
  test::EchoRenderer renderer_;
  std::optional<CDataEditDlg> dialog_;
};

TEST_F(DataEditDialog, InsertsTheSelectedEntryAfterTheSelectionAndPutsTheCaretAfterIt) {
  windows_.titles = {u"Calculator", u"Untitled - Notepad"};
  // Marks a case with no selected row. Such a case leaves view_.selected empty rather than storing
  // a row.
  const size_t none = SIZE_MAX;
  const struct {
    const char* what;
    DataEditMode mode;
    std::u16string text;
    size_t selectionEnd;
    EditList list;
    // The caret lands at the selection end plus the length of what was inserted. For example,
    // "abcdef" with end 3 and "{TAB}" (5 units) gives 8, and "{#Calculator#}" (14 units) at 0
    // gives 14. When nothing is inserted, the caret still moves to the selection end, not to the
    // text end where opening put it.
    size_t row;  // none: nothing selected
    std::u16string expected;
    size_t caret;
  } cases[] = {
      {"a key at the caret", DataEditMode::kTemplate, u"abcdef", 3, EditList::kKeys, 0,
       u"abc{TAB}def", 8},
      {"a field after a selection, which stays", DataEditMode::kTemplate, u"abcdef", 4,
       EditList::kFields, 6, u"abcd<PIN>ef", 9},
      {"nothing selected inserts nothing", DataEditMode::kTemplate, u"abcdef", 2, EditList::kKeys,
       none, u"abcdef", 2},
      {"a window section", DataEditMode::kTemplate, u"x", 0, EditList::kWindows, 0,
       u"{#Calculator#}x", 14},
      {"a key of several tokens", DataEditMode::kTemplate, u"", 0, EditList::kKeys, 2,
       u"{HOME}{SHIFT}{END}{/SHIFT}", 26},
      {"the date of issue", DataEditMode::kTemplate, u"", 0, EditList::kFields, 13,
       u"<VAL (-10,0,0) ddMMyyyy>", 24},
      {"the last key, a window section example", DataEditMode::kTemplate, u"a", 1, EditList::kKeys,
       24, u"a{#Notepad#}", 12},
      {"the file index in a file name", DataEditMode::kFileName, u"out/.txt", 4, EditList::kKeys, 0,
       u"out/<FILE_IND>.txt", 14},
      {"after a line break", DataEditMode::kTemplate, u"a\r\nb", 3, EditList::kFields, 2,
       u"a\r\n<FAM>b", 8},
      {"a row beyond the list inserts nothing", DataEditMode::kTemplate, u"ab", 1,
       EditList::kWindows, 5, u"ab", 1},
  };
  // view_ outlives each opening, so the selection is cleared per case. The dialog's own m_text
  // must follow the edit box after an insertion, not just the view.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDataEditDlg& dialog = Open(c.text, c.mode);
    view_.selectionEnd = c.selectionEnd;
    view_.selected.clear();
    if (c.row != none) view_.selected[c.list] = c.row;
    dialog.OnInsert(c.list);
    EXPECT_EQ(view_.text, c.expected);
    EXPECT_EQ(view_.caret, c.caret);
    EXPECT_EQ(dialog.m_text, c.expected);
  }
}

TEST_F(DataEditDialog, OffersTheKeysOfItsModeTheFieldsAndTheWindowsWithTitles) {
  windows_.titles = {u"Calculator", u"Untitled - Notepad"};
  Open(u"");
  // The template-mode key list has 25 rows, from "TAB" to "{##}". Rows carry a name, a description
  // and the text they insert.
  const std::vector<std::u16string> keys = Names(view_.rows[EditList::kKeys]);
  ASSERT_EQ(keys.size(), 25u);
  EXPECT_EQ(keys.front(), u"TAB");
  EXPECT_EQ(keys[19], u"F1-F12");
  EXPECT_EQ(keys.back(), u"{##}");
  EXPECT_EQ(view_.rows[EditList::kKeys][23].description, u"Time to wait in milisec");

  // There is one field row per placeholder in the vocabulary. The row's name is shown, while its
  // inserted text is the bracketed form.
  const std::vector<EditListEntry>& fields = view_.rows[EditList::kFields];
  ASSERT_EQ(fields.size(), PlaceholderVocabulary().size());
  EXPECT_EQ(fields.front().name, u"NAME1");
  EXPECT_EQ(fields[16].name, u"CAR");
  EXPECT_EQ(fields.back().inserted, u"<CVAL>");

  EXPECT_THAT(Names(view_.rows[EditList::kWindows]),
              ElementsAre(u"Calculator", u"Untitled - Notepad"));

  // Reopening in file-name mode overwrites the same view's rows. The key list shrinks to the file
  // index alone, with no description, while the fields stay complete.
  Open(u"", DataEditMode::kFileName);
  ASSERT_EQ(view_.rows[EditList::kKeys].size(), 1u);
  EXPECT_EQ(view_.rows[EditList::kKeys][0].name, u"FILE_IND");
  EXPECT_EQ(view_.rows[EditList::kKeys][0].description, u"");
  EXPECT_EQ(view_.rows[EditList::kFields].size(), PlaceholderVocabulary().size());
}

// Lookup by name is case-sensitive. A name found in the rows gives that row's inserted text, and
// any other name is returned unchanged, as "tab" shows.
TEST_F(DataEditDialog, ANameWithoutARowIsInsertedAsItIs) {
  EXPECT_EQ(InsertedText(KeyListEntries(DataEditMode::kTemplate), u"TAB"), u"{TAB}");
  EXPECT_EQ(InsertedText(KeyListEntries(DataEditMode::kTemplate), u"tab"), u"tab");
  EXPECT_EQ(InsertedText(FieldListEntries(), u"D_ISSUE"), u"<VAL (-10,0,0) ddMMyyyy>");
}

TEST_F(DataEditDialog, OpensWithTheCaretAtTheEndAndRefreshesTheWindowList) {
  windows_.titles = {u"Calculator"};
  CDataEditDlg& dialog = Open(u"<FAM>{TAB}");
  EXPECT_EQ(view_.text, u"<FAM>{TAB}");
  // The caret opens at the text length: "<FAM>" and "{TAB}" are 5 units each, so 10.
  EXPECT_EQ(view_.caret, 10u);

  windows_.titles = {u"Calculator", u"Guest register"};
  // The window list is a snapshot taken at opening. New titles do not appear until OnRefreshList
  // reads them again.
  EXPECT_EQ(view_.rows[EditList::kWindows].size(), 1u);
  dialog.OnRefreshList();
  EXPECT_THAT(Names(view_.rows[EditList::kWindows]), ElementsAre(u"Calculator", u"Guest register"));
  // The list inserts what it shows now.
  view_.selected[EditList::kWindows] = 1;
  view_.selectionEnd = 0;
  dialog.OnInsert(EditList::kWindows);
  EXPECT_EQ(view_.text, u"{#Guest register#}<FAM>{TAB}");
}

// Cancel ends the dialog with false and keeps m_text as opened, ignoring the edit box. Only OK
// copies the edit box into m_text and ends with true.
TEST_F(DataEditDialog, OkTakesTheEditBoxAndCancelLeavesTheText) {
  CDataEditDlg& dialog = Open(u"before");
  view_.text = u"after";
  dialog.OnCancel();
  EXPECT_EQ(view_.ended, false);
  EXPECT_EQ(dialog.m_text, u"before");

  dialog.OnOK();
  EXPECT_EQ(view_.ended, true);
  EXPECT_EQ(dialog.m_text, u"after");
}

TEST_F(DataEditDialog, FindingsFollowTheTextAsItIsTyped) {
  CDataEditDlg& dialog = Open(u"<FAM>{TABB}");
  ASSERT_EQ(view_.findings.size(), 1u);
  EXPECT_EQ(view_.findings[0].text, u"{TABB}");
  EXPECT_EQ(view_.findings[0].suggestion, u"{TAB}");
  // The offset counts UTF-16 units from the start of the text. "{TABB}" follows the 5 units of
  // "<FAM>".
  EXPECT_EQ(view_.findings[0].offset, 5u);

  view_.text = u"<FAM>{TAB}";
  dialog.OnTextChanged();
  EXPECT_THAT(view_.findings, IsEmpty());

  view_.text = u"<FAMM>{TAB}";
  dialog.OnTextChanged();
  ASSERT_EQ(view_.findings.size(), 1u);
  EXPECT_EQ(view_.findings[0].problem, lint::Problem::kUnknownPlaceholder);

  // An insertion is an edit too.
  view_.selected[EditList::kKeys] = 0;
  view_.selectionEnd = 0;
  view_.text = u"{ENTR}";
  dialog.OnInsert(EditList::kKeys);
  EXPECT_EQ(view_.text, u"{TAB}{ENTR}");
  ASSERT_EQ(view_.findings.size(), 1u);
  EXPECT_EQ(view_.findings[0].offset, 5u);
}

TEST_F(DataEditDialog, AFileNameIsCheckedAsAFileName) {
  // Reads back only the problem kind of each finding shown, in order.
  const auto problems = [this] {
    std::vector<lint::Problem> found;
    for (const lint::Finding& f : view_.findings)
      found.push_back(f.problem);
    return found;
  };
  // The same text is judged by the mode. In a template the file index is flagged, while as a file
  // name it is accepted but draws the vehicle warning instead.
  Open(u"guests<FILE_IND>.txt");
  EXPECT_THAT(problems(), ::testing::Contains(lint::Problem::kFilledOnlyInFileNames));
  Open(u"guests<FILE_IND>.txt", DataEditMode::kFileName);
  EXPECT_THAT(problems(),
              ::testing::Not(::testing::Contains(lint::Problem::kFilledOnlyInFileNames)));
  EXPECT_THAT(problems(), ::testing::Contains(lint::Problem::kFileNameEmptyForVehicles));
}

// With no last document, the list opens on the samples, and opening renders once with the first
// sample's passport kind.
TEST_F(DataEditDialog, PreviewsForTheLastDocumentElseTheSamples) {
  Open(u"<FAM>");
  ASSERT_FALSE(view_.documents.empty());
  EXPECT_EQ(view_.documents.front(), u"Sample passport");
  ASSERT_EQ(renderer_.calls.size(), 1u);
  EXPECT_EQ(renderer_.calls[0].kind, kKindPassport);

  renderer_.calls.clear();
  PreviewDocument last{u"Document read last", {}, kKindVehicle};
  last.document.line1 = u"MEBGR12345678900<CA1234AB5<<<<";
  // A last document goes at the head of the list and is selected. Opening renders it as is, so the
  // list is one longer than the samples.
  CDataEditDlg& dialog = Open(u"<FAM>", DataEditMode::kTemplate, last);
  EXPECT_EQ(view_.documents.front(), u"Document read last");
  EXPECT_EQ(view_.documents.size(), SampleDocuments().size() + 1);
  EXPECT_EQ(view_.documentSelected, 0u);
  ASSERT_EQ(renderer_.calls.size(), 1u);
  EXPECT_EQ(renderer_.calls[0].document, last.document);

  // Each sample is of its own kind.
  std::vector<std::int32_t> kinds;
  // Row 0 is the last document, so row i is sample i-1. Each choice renders again, and the preview
  // takes the chosen row's name.
  for (size_t i = 1; i < view_.documents.size(); ++i) {
    dialog.OnPreviewDocument(i);
    kinds.push_back(renderer_.calls.back().kind);
  }
  EXPECT_THAT(kinds, ElementsAre(kKindPassport, kKindIdCard, kKindBulgarianId, kKindVehicle,
                                 kKindMagneticCard));
  EXPECT_EQ(view_.preview->documentName, u"Sample magnetic-stripe card");
}

TEST_F(DataEditDialog, ThePreviewShowsTheSectionAndTheKeysForTheWindowTitle) {
  const std::u16string text =
      u"<#Notepad (LCASE)#>\r\n<FAM>{TAB}{#Notepad#}<NAME1>{ENTER}\r\n<#ALL#><PIN>";
  // With no window title, the section chosen is the "<#ALL#>" one at index 0. keyedSections counts
  // 1 here.
  CDataEditDlg& dialog = Open(text);
  const auto section = [this] { return view_.preview->section; };
  EXPECT_EQ(section().index, 0u);
  EXPECT_EQ(section().mark, u"<#ALL#>");
  EXPECT_EQ(section().offset, text.find(u"<#ALL#>"));
  EXPECT_EQ(section().keyedSections, 1u);

  // The title "Untitled - Notepad" selects the "<#Notepad (LCASE)#>" section instead. Its offset
  // and length (19 units) span the mark itself.
  dialog.OnPreviewTitle(u"Untitled - Notepad");
  EXPECT_EQ(renderer_.calls.back().title, u"Untitled - Notepad");
  EXPECT_EQ(section().index, 1u);
  EXPECT_EQ(section().mark, u"<#Notepad (LCASE)#>");
  EXPECT_EQ(section().offset, 0u);
  EXPECT_EQ(section().length, 19u);
  // The echoed template goes through the key player for that window: the
  // text before its window section is not typed, Enter shows as a mark.
  EXPECT_EQ(view_.preview->shown, u"<NAME1>\u21B5\n\r\n<#ALL#><PIN>");

  // The edit box's text is previewed, not the text the dialog opened with.
  view_.text = u"<FAM>{TAB}<NAME1>";
  // UpdatePreview reads the edit box again. A text with no section marks gives index 0 and an
  // empty mark, and {TAB} shows as a single mark.
  dialog.UpdatePreview();
  EXPECT_EQ(view_.preview->shown, u"<FAM>\u21E5<NAME1>");
  EXPECT_EQ(section().index, 0u);
  EXPECT_EQ(section().mark, u"");
}

// Each case pins what the key view drops and what it keeps. A lowercase token, {DEL}, a zero or
// bare {WAIT} and an unclosed brace vanish. Modifier, movement and function keys stay as tokens. A
// window section shows the text after it when the title matches (or the section is "{##}"), else
// the text before it. A character with no key of its own shows as Alt with numpad digit tokens.
TEST(KeyScriptView, ShowsWhatThePlayerSendsWithKeysAsMarks) {
  const struct {
    std::u16string script;
    std::u16string title;
    std::u16string shown;
  } cases[] = {
      {u"ERIKSSON{TAB}ANNA{ENTER}", u"", u"ERIKSSON\u21E5ANNA\u21B5\n"},
      {u"{TAB 3}x", u"", u"\u21E5\u21E5\u21E5x"},
      {u"{tab 3}x", u"", u"x"},  // no repetition form: a token without action
      {u"a b{SPACE}c", u"", u"a b c"},
      {u"{CTRL}{A}{/CTRL}{DEL}", u"", u"{CTRL}{A}{/CTRL}"},
      {u"{HOME}{SHIFT}{END}{/SHIFT}", u"", u"{HOME}{SHIFT}{END}{/SHIFT}"},
      {u"{LEFT}{F1}{NUM_5}{PGDOWN}", u"", u"{LEFT}{F1}{NUM_5}{PGDOWN}"},
      {u"{WIN_KEY}{R}{/WIN_KEY}", u"", u"{WIN_KEY}{R}{/WIN_KEY}"},
      {u"a{WAIT 500}b{WAIT 0}c{WAIT}", u"", u"a{WAIT 500}bc"},
      {u"\u00D8", u"", u"{ALT}{NUM_0}{NUM_2}{NUM_1}{NUM_6}{/ALT}"},
      {u"abc{#Notepad#}xyz", u"Untitled - Notepad", u"xyz"},
      {u"abc{#Notepad#}xyz", u"Calculator", u"abc"},
      {u"abc{##}xyz", u"Calculator", u"xyz"},
      {u"a{TAB", u"", u"a"},
      {u"}", u"", u"}"},
      {u"", u"", u""},
  };
  for (const auto& c : cases) {
    // The script is printed as UTF-8 so a failing case names itself readably.
    EXPECT_EQ(KeyScriptView(c.script, c.title), c.shown) << platform::Utf16ToUtf8(c.script);
  }
}

}  // namespace
}  // namespace korvane
