/*
 * Builds the Qt face of the data edit dialog: an edit box with findings under it, three insert
 * lists, and a preview pane. All user actions go to logic_, which calls back through the view
 * methods here. Edits and title changes restart a single-shot timer, and each timeout asks the
 * logic for a preview of the typed title. ShowPreview and ShowFindings store what they show, and
 * Highlight redraws underlines and the section mark from that. updating_ and signal blockers keep
 * programmatic changes from reaching the logic as user edits.
 */
#include "qt/data_edit_dialog.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/common/text.hpp"
#include "qt/line_breaks.hpp"

namespace korvane::qt {
namespace {

QString ToQ(std::u16string_view text) {
  // The size is given explicitly, so the view needs no terminator and embedded nulls are kept.
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The most characters the edit box keeps; longer text is cut back to this length in the
// textChanged handler.
constexpr int kTextLimit = 10485760;
// Each edit or title change restarts the single-shot timer, so the preview renders once typing
// pauses this long.
constexpr int kPreviewPauseMs = 300;
// A preview that met a delivery tries again after this.
constexpr int kPreviewRetryMs = 500;

QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromUtf8(name));
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHeaderLabels(columns);
  // Column widths are set by SplitColumns, not by stretching; only the findings list stretches its
  // last column.
  list->header()->setStretchLastSection(false);
  return list;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromUtf8(name));
  // With autoDefault off, Enter goes to the default OK button instead of the focused button.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

DataEditDialog::DataEditDialog(QWidget* parent, const std::u16string& text, DataEditMode mode,
                               DataEditServices services)
    : QDialog(parent), logic_(*this, std::move(services)) {
  setObjectName(QStringLiteral("dataEditDialog"));
  setWindowTitle(QStringLiteral("Edit Data"));
  BuildControls();
  resize(980, 760);
  logic_.m_text = text;
  logic_.m_mode = mode;
  logic_.OnInitDialog();
}

void DataEditDialog::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  layout->addWidget(splitter, 1);

  auto* top = new QWidget(splitter);
  auto* grid = new QGridLayout(top);
  grid->setContentsMargins(0, 0, 0, 0);

  // The edit box, with the findings under it.
  edit_ = new QPlainTextEdit(top);
  edit_->setObjectName(QStringLiteral("dataEditText"));
  edit_->setMinimumSize(420, 220);
  // The edit box spans grid rows 0 to 2, beside the three lists; the findings take row 3 under it.
  grid->addWidget(edit_, 0, 0, 3, 1);
  findings_ = MakeList(top, "findings",
                       {QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Text"),
                        QStringLiteral("Problem"), QStringLiteral("Suggestion")});
  findings_->header()->setStretchLastSection(true);
  findings_->setColumnWidth(0, 45);
  findings_->setColumnWidth(1, 60);
  findings_->setColumnWidth(2, 130);
  findings_->setColumnWidth(3, 230);
  findings_->setMaximumHeight(140);
  grid->addWidget(findings_, 3, 0);

  // The lists, each with its "<<" button.
  const struct {
    EditList list;
    const char* listName;
    const char* buttonName;
    QStringList columns;
  } lists[] = {
      {EditList::kKeys,
       "keyList",
       "insertKey",
       {QStringLiteral("Options"), QStringLiteral("Description")}},
      {EditList::kFields,
       "fieldList",
       "insertField",
       {QStringLiteral("Options"), QStringLiteral("Description")}},
      {EditList::kWindows, "windowList", "insertWindow", {QStringLiteral("Window name")}},
  };
  // Lists take grid rows 0, 1 and 2 in the order of lists[], with their "<<" buttons in column 1.
  int row = 0;
  for (const auto& spec : lists) {
    QTreeWidget* list = MakeList(top, spec.listName, spec.columns);
    list->setMinimumSize(300, 140);
    lists_[spec.list] = list;
    QPushButton* insert = MakeButton(top, QStringLiteral("<<"), spec.buttonName);
    insert->setMaximumWidth(40);
    grid->addWidget(insert, row, 1, Qt::AlignTop);
    grid->addWidget(list, row, 2);
    // The id is captured by value, because the lists[] array ends with this function while the
    // lambdas live on.
    const EditList id = spec.list;
    connect(insert, &QPushButton::clicked, this, [this, id] { logic_.OnInsert(id); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, id] { logic_.OnInsert(id); });
    ++row;
  }
  QPushButton* refresh = MakeButton(top, QStringLiteral("Refresh List"), "refreshList");
  grid->addWidget(refresh, 3, 2, Qt::AlignTop | Qt::AlignRight);
  connect(refresh, &QPushButton::clicked, this, [this] { logic_.OnRefreshList(); });
  // Extra width goes 3:2 to the edit column and the list column; the button column does not grow.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(2, 2);

  splitter->addWidget(top);
  splitter->addWidget(BuildPreview());

  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  buttons->addStretch();
  QPushButton* ok = MakeButton(this, QStringLiteral("OK"), "ok");
  ok->setDefault(true);
  QPushButton* cancel = MakeButton(this, QStringLiteral("Cancel"), "cancel");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  connect(ok, &QPushButton::clicked, this, [this] { logic_.OnOK(); });
  connect(cancel, &QPushButton::clicked, this, [this] { logic_.OnCancel(); });

  previewTimer_ = new QTimer(this);
  previewTimer_->setObjectName(QStringLiteral("previewTimer"));
  previewTimer_->setSingleShot(true);
  connect(previewTimer_, &QTimer::timeout, this,
          [this] { logic_.OnPreviewTitle(previewTitle_->currentText().toStdU16String()); });

  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    // Set while SetEditText fills the box, so the logic is not told of its own text.
    if (updating_) return;
    // characterCount() counts one extra closing paragraph separator, hence the minus one.
    if (edit_->document()->characterCount() - 1 > kTextLimit) {
      QString text = edit_->toPlainText();
      text.truncate(kTextLimit);
      edit_->setPlainText(text);
      // setPlainText fires this handler again with text at the limit, and that pass informs the
      // logic and restarts the timer.
      return;  // that change comes back here
    }
    logic_.OnTextChanged();
    previewTimer_->start(kPreviewPauseMs);
  });
  connect(findings_, &QTreeWidget::currentItemChanged, this, [this] {
    const int index = findings_->indexOfTopLevelItem(findings_->currentItem());
    // Rows beyond shownFindings_ (or no row at all) select nothing.
    if (index < 0 || static_cast<size_t>(index) >= shownFindings_.size()) return;
    const lint::Finding& finding = shownFindings_[static_cast<size_t>(index)];
    SelectInEditBox(finding.offset, finding.length);
  });
}

QWidget* DataEditDialog::BuildPreview() {
  auto* box = new QGroupBox(QStringLiteral("Preview"), this);
  box->setObjectName(QStringLiteral("previewBox"));
  auto* layout = new QVBoxLayout(box);
  auto* choices = new QHBoxLayout();
  layout->addLayout(choices);
  auto* documentLabel = new QLabel(QStringLiteral("Document:"), box);
  previewDocument_ = new QComboBox(box);
  previewDocument_->setObjectName(QStringLiteral("previewDocument"));
  documentLabel->setBuddy(previewDocument_);
  auto* titleLabel = new QLabel(QStringLiteral("Window title:"), box);
  previewTitle_ = new QComboBox(box);
  previewTitle_->setObjectName(QStringLiteral("previewTitle"));
  previewTitle_->setEditable(true);
  // Typed titles are not added to the list; SetListRows alone fills it.
  previewTitle_->setInsertPolicy(QComboBox::NoInsert);
  previewTitle_->setMinimumWidth(220);
  titleLabel->setBuddy(previewTitle_);
  choices->addWidget(documentLabel);
  choices->addWidget(previewDocument_);
  choices->addWidget(titleLabel);
  choices->addWidget(previewTitle_, 1);
  previewSection_ = new QLabel(box);
  previewSection_->setObjectName(QStringLiteral("previewSection"));
  layout->addWidget(previewSection_);
  preview_ = new QPlainTextEdit(box);
  preview_->setObjectName(QStringLiteral("previewText"));
  preview_->setReadOnly(true);
  preview_->setMinimumHeight(80);
  layout->addWidget(preview_, 1);
  previewNotes_ = new QLabel(box);
  previewNotes_->setObjectName(QStringLiteral("previewNotes"));
  previewNotes_->setWordWrap(true);
  layout->addWidget(previewNotes_);

  // activated fires only for user choices, so SetPreviewDocuments does not call back into the
  // logic.
  connect(previewDocument_, &QComboBox::activated, this,
          [this](int index) { logic_.OnPreviewDocument(static_cast<size_t>(index)); });
  connect(previewTitle_, &QComboBox::editTextChanged, this,
          [this] { previewTimer_->start(kPreviewPauseMs); });
  return box;
}

void DataEditDialog::SetEditText(const std::u16string& text) {
  updating_ = true;
  edit_->setPlainText(TextToWidget(text));
  updating_ = false;
}

std::u16string DataEditDialog::EditText() const {
  return TextFromWidget(edit_->toPlainText());
}

size_t DataEditDialog::SelectionEnd() const {
  // Maps the widget's selection end back to an offset in the text that EditText returns.
  return TextOffset(edit_->toPlainText(), edit_->textCursor().selectionEnd());
}

void DataEditDialog::SetCaret(size_t position) {
  QTextCursor cursor = edit_->textCursor();
  // Positions are given in EditText's terms and mapped with WidgetPosition, as TextOffset maps
  // them back.
  cursor.setPosition(WidgetPosition(EditText(), position));
  edit_->setTextCursor(cursor);
  edit_->setFocus();
}

void DataEditDialog::SelectInEditBox(size_t offset, size_t length) {
  const std::u16string text = EditText();
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(WidgetPosition(text, offset));
  // The anchor stays at offset, so the selection runs forward to offset + length.
  cursor.setPosition(WidgetPosition(text, offset + length), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
}

void DataEditDialog::SetListRows(EditList list, const std::vector<EditListEntry>& rows) {
  // at() covers only the three lists BuildControls registered.
  QTreeWidget* widget = lists_.at(list);
  widget->clear();
  for (const EditListEntry& row : rows) {
    auto* item = new QTreeWidgetItem(widget);
    item->setText(0, ToQ(row.name));
    // The window list has only its name column.
    if (list != EditList::kWindows) item->setText(1, ToQ(row.description));
  }
  if (list == EditList::kWindows) {
    // The window titles are the preview's titles to choose from too.
    const QString current = previewTitle_->currentText();
    // Blocked, so refilling does not restart the preview timer; the typed title is put back
    // afterwards.
    const QSignalBlocker quiet(previewTitle_);
    previewTitle_->clear();
    // The empty first entry lets a preview be picked for a window without a title.
    previewTitle_->addItem(QString());
    for (const EditListEntry& row : rows)
      previewTitle_->addItem(ToQ(row.name));
    previewTitle_->setEditText(current);
  }
}

std::optional<size_t> DataEditDialog::SelectedRow(EditList list) const {
  const QTreeWidget* widget = lists_.at(list);
  int first = -1;
  for (QTreeWidgetItem* item : widget->selectedItems()) {
    const int index = widget->indexOfTopLevelItem(item);
    // Single selection means at most one item; the lowest index is taken anyway.
    if (first < 0 || index < first) first = index;
  }
  if (first < 0) return std::nullopt;
  return static_cast<size_t>(first);
}

void DataEditDialog::ShowFindings(const std::vector<lint::Finding>& findings) {
  // Kept for currentItemChanged, which maps rows back to spans, and for Highlight.
  shownFindings_ = findings;
  // Blocked, so clearing the list does not move the selection in the edit box.
  const QSignalBlocker quiet(findings_);
  findings_->clear();
  for (const lint::Finding& finding : findings) {
    auto* item = new QTreeWidgetItem(findings_);
    item->setText(0, QString::number(finding.line));
    item->setText(1, QString::number(finding.column));
    item->setText(2, ToQ(finding.text));
    item->setText(3, ToQ(finding.problemText));
    item->setText(4, ToQ(finding.suggestion));
  }
  Highlight();
}

void DataEditDialog::SetPreviewDocuments(const std::vector<std::u16string>& names,
                                         size_t selected) {
  const QSignalBlocker quiet(previewDocument_);
  previewDocument_->clear();
  for (const std::u16string& name : names)
    previewDocument_->addItem(ToQ(name));
  previewDocument_->setCurrentIndex(static_cast<int>(selected));
}

void DataEditDialog::ShowPreview(const TemplatePreview& preview) {
  // While a delivery runs, the old preview stays and the timer asks again in 500 ms through
  // OnPreviewTitle.
  if (preview.rendering.busy) {
    previewNotes_->setText(QStringLiteral("A document is being delivered; the preview follows."));
    previewTimer_->start(kPreviewRetryMs);
    return;
  }
  preview_->setPlainText(ToQ(preview.shown));
  if (logic_.m_mode == DataEditMode::kFileName) {
    // File names have no window section to mark.
    shownSection_.reset();
    previewSection_->setText(QStringLiteral("File name:"));
  } else {
    shownSection_ = preview.section;
    const QString typed = preview.title.empty()
                              ? QStringLiteral("Typed into a window without a title")
                              : QStringLiteral("Typed into \"%1\"").arg(ToQ(preview.title));
    // No keyed sections means the text has no window sections. Index 0 is the default section,
    // used when none matched; any other index names the matched section by its mark.
    if (preview.section.keyedSections == 0) {
      previewSection_->setText(typed + QStringLiteral(":"));
    } else if (preview.section.index == 0) {
      previewSection_->setText(
          typed + QStringLiteral(", no window section matches; the default section %1:")
                      .arg(preview.section.mark.empty() ? QStringLiteral("(empty)")
                                                        : ToQ(preview.section.mark)));
    } else {
      previewSection_->setText(
          typed + QStringLiteral(", window section %1:").arg(ToQ(preview.section.mark)));
    }
  }
  QStringList notes;
  if (!preview.rendering.failure.empty()) {
    notes << QStringLiteral("The formatter cannot be created: %1")
                 .arg(QString::fromStdString(preview.rendering.failure));
  }
  for (const std::u16string& message : preview.rendering.messages)
    notes << ToQ(message);
  // An empty list clears any earlier notes, including the delivery note.
  previewNotes_->setText(notes.join(QLatin1Char('\n')));
  Highlight();
}

// Findings are underlined, the window section the preview used is marked.
void DataEditDialog::Highlight() {
  // Every call replaces all extra selections, so stale marks vanish.
  const std::u16string text = EditText();
  QList<QTextEdit::ExtraSelection> selections;
  const auto span = [&](size_t offset, size_t length, const QTextCharFormat& format) {
    QTextEdit::ExtraSelection selection;
    selection.cursor = edit_->textCursor();
    selection.cursor.setPosition(WidgetPosition(text, offset));
    // Zero-length spans widen to one character: a finding at offset 5 with length 0 underlines
    // offsets 5 to 6.
    selection.cursor.setPosition(WidgetPosition(text, offset + std::max<size_t>(length, 1)),
                                 QTextCursor::KeepAnchor);
    selection.format = format;
    selections << selection;
  };
  // The section mark goes in first, so findings are drawn over it.
  if (shownSection_ && shownSection_->length > 0) {
    QTextCharFormat format;
    format.setBackground(QColor(0xd8, 0xee, 0xd8));
    span(shownSection_->offset, shownSection_->length, format);
  }
  for (const lint::Finding& finding : shownFindings_) {
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    span(finding.offset, finding.length, format);
  }
  edit_->setExtraSelections(selections);
}

void DataEditDialog::EndDialog(bool ok) {
  // Stopped, so a pending preview cannot run after the dialog is done.
  previewTimer_->stop();
  done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void DataEditDialog::SplitColumns() {
  for (const auto& [id, list] : lists_) {
    // Example: a 315-pixel viewport gives width 300, split 105 and 195 (7:13); the width never
    // drops below 20.
    const int width = std::max(list->viewport()->width() - 15, 20);
    if (id == EditList::kWindows) {
      list->setColumnWidth(0, width);
    } else {
      list->setColumnWidth(0, width * 7 / 20);
      list->setColumnWidth(1, width * 13 / 20);
    }
  }
}

void DataEditDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Recomputed on each resize, as the viewport widths change.
  SplitColumns();
}

void DataEditDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Also on show, when the viewports first have their real widths.
  SplitColumns();
}

std::optional<std::u16string> RunDataEditDialog(QWidget* parent, const std::u16string& text,
                                                DataEditMode mode, DataEditServices services) {
  DataEditDialog dialog(parent, text, mode, std::move(services));
  // Modal; cancel or close returns nothing.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

}  // namespace korvane::qt
