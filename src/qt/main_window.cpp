/*
 * Builds the main window's widgets and tray icon in code and serves as the view of CKorvaneDlg.
 * Operator events go to controller_ member handlers, and the controller pushes state back through
 * the setters here. updating_ is set while the window changes the tab strip itself, so the signals
 * those changes raise are not taken for the operator's. The four timers, made in the constructor
 * by MainTimer id, call controller_->OnTimer, and the modal dialogs are run through the helpers of
 * the other dialog files.
 */
#include "qt/main_window.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "qt/data_edit_dialog.hpp"
#include "qt/dialogs.hpp"
#include "qt/hotkey_edit.hpp"
#include "qt/line_breaks.hpp"
#include "qt/option_dialogs.hpp"
#include "qt/status_pane.hpp"
#include "qt/tray_icons.hpp"

namespace korvane::qt {
namespace {

QString ToQ(const std::u16string& text) {
  return QString::fromStdU16String(text);
}
std::u16string FromQ(const QString& text) {
  return text.toStdU16String();
}

// The data edit keeps a template's CR LF line breaks; the widget itself
// holds LF only.
constexpr int kDataLimit = 10485760;

}  // namespace

MainWindow::MainWindow(platform::Desktop& desktop, SerialDeviceList& devices)
    : desktop_(desktop), devices_(devices) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Korvane             "));
  setWindowIcon(TrayIconImage(TrayIcon::kNormal));
  // A window of its own on the taskbar while it is shown.
  setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  BuildControls();
  BuildTray();
  // Only these four ids get timers, created stopped; StartTimer and StopTimer look the id up in
  // timers_ with at.
  for (const MainTimer id : {MainTimer::kHotKeySettle, MainTimer::kPresence,
                             MainTimer::kHideAfterStart, MainTimer::kStatus}) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer%1").arg(static_cast<int>(id)));
    // controller_ is checked at each firing, so a timer that fires while no controller is set does
    // nothing.
    connect(timer, &QTimer::timeout, this, [this, id] {
      if (controller_) controller_->OnTimer(id);
    });
    timers_[id] = timer;
  }
}

// The compact window has no parent to take it along.
MainWindow::~MainWindow() {
  delete compact_.data();
}

template <typename Handler>
void MainWindow::Forward(Handler handler) {
  // Drops the event when no controller is set or while updating_ is on, so a change made by
  // SetTabNames or SelectTab does not come back as an operator's.
  if (controller_ && !updating_) (controller_->*handler)();
}

void MainWindow::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  const auto button = [this](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);  // Enter presses nothing
    return b;
  };

  // The reader, the options and the scan shortcut.
  auto* top = new QHBoxLayout();
  layout->addLayout(top);
  QPushButton* configure = button("Configure Reader", "configureReader");
  QPushButton* options = button("Options", "options");
  top->addWidget(configure);
  top->addWidget(options);
  top->addStretch();
  auto* scanLabel = new QLabel(QStringLiteral("Scan Shortcut:"), this);
  scanShortcut_ = new HotkeyEdit(this);
  scanShortcut_->setObjectName(QStringLiteral("scanShortcut"));
  scanLabel->setBuddy(scanShortcut_);
  top->addWidget(scanLabel);
  top->addWidget(scanShortcut_);
  connect(configure, &QPushButton::clicked, this,
          [this] { Forward(&CKorvaneDlg::OnConfigureReader); });
  connect(options, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnOptions); });
  connect(scanShortcut_, &HotkeyEdit::hotkeyChanged, this,
          [this] { Forward(&CKorvaneDlg::OnScanShortcutChanged); });

  // The radio groups; "CharSet", "Form" and "Stop on date expired" stay hidden.
  auto* groups = new QHBoxLayout();
  layout->addLayout(groups);
  // Each radio's id in the QButtonGroup is its place in captions, from 0, and that id is the value
  // given to OnRadio and taken by CheckRadio and IsRadioChecked: "Fcase" in Names Chars is id 1,
  // named "namesChars1".
  const auto radioGroup = [&](RadioGroup id, const char* title, const char* name,
                              std::initializer_list<const char*> captions, bool visible) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    box->setObjectName(QString::fromUtf8(name));
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int value = 0;
    for (const char* caption : captions) {
      auto* radio = new QRadioButton(QString::fromUtf8(caption), box);
      radio->setObjectName(QStringLiteral("%1%2").arg(QString::fromUtf8(name)).arg(value));
      group->addButton(radio, value);
      boxLayout->addWidget(radio);
      connect(radio, &QRadioButton::clicked, this, [this, id, value] {
        // The same check as Forward, written out because OnRadio takes the group and value.
        if (controller_ && !updating_) controller_->OnRadio(id, value);
      });
      ++value;
    }
    // A hidden group still holds its checked button, so CheckRadio and IsRadioChecked work on it
    // as on a shown one.
    box->setVisible(visible);
    groups->addWidget(box);
    radioGroups_[id] = group;
  };
  radioGroup(RadioGroup::kCyrillicNames, "Cyrilic Names", "cyrilicNames", {"No", "BGR Only", "Yes"},
             true);
  radioGroup(RadioGroup::kNamesChars, "Names Chars", "namesChars", {"UCASE", "Fcase", "lcase"},
             true);
  radioGroup(RadioGroup::kCharSet, "CharSet", "charSet", {"UNICODE", "ANSI"}, false);
  radioGroup(RadioGroup::kForm, "Form", "form", {"Single", "Multiple"}, false);
  stopOnExpired_ = new QCheckBox(QStringLiteral("Stop on date expired"), this);
  stopOnExpired_->setObjectName(QStringLiteral("stopOnDateExpired"));
  stopOnExpired_->setVisible(false);
  groups->addWidget(stopOnExpired_);
  groups->addStretch();
  connect(stopOnExpired_, &QCheckBox::clicked, this,
          [this] { Forward(&CKorvaneDlg::OnStopOnExpired); });

  // The tabs and the selected tab's template.
  auto* dataCaption = new QLineEdit(QStringLiteral("Data:"), this);
  dataCaption->setObjectName(QStringLiteral("dataCaption"));
  dataCaption->setReadOnly(true);
  dataCaption->setFrame(false);
  layout->addWidget(dataCaption);
  tabStrip_ = new QTabBar(this);
  tabStrip_->setObjectName(QStringLiteral("tabStrip"));
  tabStrip_->setExpanding(false);
  layout->addWidget(tabStrip_);
  // currentChanged also fires while SetTabNames refills the strip; updating_ is on then, so
  // Forward drops those.
  connect(tabStrip_, &QTabBar::currentChanged, this,
          [this] { Forward(&CKorvaneDlg::OnTabSelectionChanged); });
  data_ = new QPlainTextEdit(this);
  data_->setObjectName(QStringLiteral("dataEdit"));
  data_->setMinimumSize(480, 200);
  connect(data_, &QPlainTextEdit::textChanged, this, [this] {
    // characterCount counts one more than the plain text, hence the minus one. setPlainText raises
    // textChanged again, but the text is then within kDataLimit, so the second pass changes
    // nothing; it also resets the edit's undo history.
    if (data_->document()->characterCount() - 1 > kDataLimit) {
      QString text = data_->toPlainText();
      text.truncate(kDataLimit);
      data_->setPlainText(text);
    }
  });
  // Stretch factor 1: the data edit takes the spare height.
  layout->addWidget(data_, 1);

  // The selected tab's details.
  auto* details = new QGridLayout();
  layout->addLayout(details);
  activate_ = button("Activate", "activate");
  // Checkable, so its pressed look is kept; SetActivatePressed sets it from the controller.
  activate_->setCheckable(true);
  connect(activate_, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnActivate); });
  details->addWidget(activate_, 0, 0);
  // Puts the label at the column and its field in the next one: rows 0 to 2 of columns 1 and 2
  // hold the fields, column 3 the check boxes and Save Options.
  const auto labelled = [&](const char* caption, QWidget* field, int row, int column) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(field);
    details->addWidget(label, row, column);
    details->addWidget(field, row, column + 1);
  };
  inUse_ = new QLineEdit(this);
  inUse_->setObjectName(QStringLiteral("inUse"));
  inUse_->setReadOnly(true);
  labelled("In Use:", inUse_, 0, 1);
  newName_ = new QLineEdit(this);
  newName_->setObjectName(QStringLiteral("newName"));
  labelled("New Name:", newName_, 1, 1);
  shortcut_ = new HotkeyEdit(this);
  shortcut_->setObjectName(QStringLiteral("shortcut"));
  labelled("Shortcut:", shortcut_, 2, 1);
  connect(shortcut_, &HotkeyEdit::hotkeyChanged, this,
          [this] { Forward(&CKorvaneDlg::OnShortcutChanged); });
  saveToFile_ = new QCheckBox(QStringLiteral("Save to file:"), this);
  saveToFile_->setObjectName(QStringLiteral("saveToFile"));
  saveAlways_ = new QCheckBox(QStringLiteral("Save Always"), this);
  saveAlways_->setObjectName(QStringLiteral("saveAlways"));
  saveOptions_ = button("Save Options", "saveOptions");
  details->addWidget(saveToFile_, 0, 3);
  details->addWidget(saveAlways_, 1, 3);
  details->addWidget(saveOptions_, 2, 3);
  // Both check boxes go to the same handler.
  connect(saveToFile_, &QCheckBox::clicked, this,
          [this] { Forward(&CKorvaneDlg::OnSaveCheckBoxes); });
  connect(saveAlways_, &QCheckBox::clicked, this,
          [this] { Forward(&CKorvaneDlg::OnSaveCheckBoxes); });
  connect(saveOptions_, &QPushButton::clicked, this,
          [this] { Forward(&CKorvaneDlg::OnSaveOptions); });

  auto* tabOptions = new QGroupBox(QStringLiteral("Tab options"), this);
  tabOptions->setObjectName(QStringLiteral("tabOptions"));
  auto* tabRow = new QHBoxLayout(tabOptions);
  QPushButton* add = button("Add", "add");
  QPushButton* remove = button("Delete", "delete");
  QPushButton* change = button("Change", "change");
  QPushButton* editData = button("Edit Data", "editData");
  for (QPushButton* b : {add, remove, change, editData})
    tabRow->addWidget(b);
  layout->addWidget(tabOptions);
  connect(add, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnAdd); });
  connect(remove, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnDelete); });
  connect(change, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnChange); });
  connect(editData, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnEditData); });
  // The controls that EnableProtectedControls turns on or off together; the data edit is not among
  // them and is made read-only on its own through SetDataReadOnly.
  protected_ = {newName_, shortcut_, scanShortcut_, add, remove, change, editData};

  auto* bottom = new QHBoxLayout();
  layout->addLayout(bottom);
  QPushButton* save = button("Save", "save");
  lock_ = button("Unlock", "lock");
  QPushButton* minimize = button("Minimize", "minimize");
  bottom->addWidget(save);
  bottom->addStretch();
  bottom->addWidget(lock_);
  bottom->addWidget(minimize);
  connect(save, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnSave); });
  connect(lock_, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnLockButton); });
  connect(minimize, &QPushButton::clicked, this, [this] { Forward(&CKorvaneDlg::OnMinimize); });

  // The first text, shown until the controller sets one.
  status_ = AddStatusPane(layout, this, QStringLiteral("statusPane"));
  status_->setText(QStringLiteral("Status: Ready"));
}

void MainWindow::BuildTray() {
  // Without a tray, tray_ stays null: the tray methods below then do nothing, and HideMainWindow
  // keeps the window shown.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = new QSystemTrayIcon(TrayIconImage(TrayIcon::kNormal), this);
  tray_->setObjectName(QStringLiteral("trayIcon"));
  tray_->setToolTip(QStringLiteral("Korvane"));
  trayMenu_ = new QMenu(this);
  trayMenu_->setObjectName(QStringLiteral("trayMenu"));
  QAction* open = trayMenu_->addAction(QStringLiteral("Open"));
  QAction* about = trayMenu_->addAction(QStringLiteral("About"));
  QAction* exit = trayMenu_->addAction(QStringLiteral("Exit"));
  open->setObjectName(QStringLiteral("trayOpen"));
  about->setObjectName(QStringLiteral("trayAbout"));
  exit->setObjectName(QStringLiteral("trayExit"));
  connect(open, &QAction::triggered, this, [this] { Forward(&CKorvaneDlg::OnTrayOpen); });
  connect(about, &QAction::triggered, this, [this] { Forward(&CKorvaneDlg::OnAbout); });
  connect(exit, &QAction::triggered, this, [this] { Forward(&CKorvaneDlg::OnTrayExit); });
  tray_->setContextMenu(trayMenu_);
  connect(tray_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a double click goes on; the other actions come through the context menu.
            if (reason == QSystemTrayIcon::DoubleClick) Forward(&CKorvaneDlg::OnTrayDoubleClick);
          });
}

void MainWindow::CheckRadio(RadioGroup group, std::int32_t value) {
  QButtonGroup* buttons = radioGroups_.at(group);
  QAbstractButton* chosen = buttons->button(value);
  // No button for a value out of range: all unchecked.
  buttons->setExclusive(false);
  for (QAbstractButton* b : buttons->buttons())
    b->setChecked(b == chosen);
  buttons->setExclusive(true);
}

bool MainWindow::IsRadioChecked(RadioGroup group, std::int32_t value) const {
  const QAbstractButton* b = radioGroups_.at(group)->button(value);
  // A value with no button is never checked.
  return b != nullptr && b->isChecked();
}

void MainWindow::SetStopOnExpired(bool checked) {
  stopOnExpired_->setChecked(checked);
}
bool MainWindow::IsStopOnExpired() const {
  return stopOnExpired_->isChecked();
}
void MainWindow::SetScanShortcut(const Hotkey& hotkey) {
  scanShortcut_->SetHotkey(hotkey);
}
Hotkey MainWindow::ScanShortcut() const {
  return scanShortcut_->GetHotkey();
}

void MainWindow::SetTabNames(const std::vector<std::u16string>& names) {
  // The old value is put back at the end rather than false, so a call made while updating_ is
  // already on leaves it on.
  const bool was = std::exchange(updating_, true);
  while (tabStrip_->count() > 0)
    tabStrip_->removeTab(0);
  for (const std::u16string& name : names)
    tabStrip_->addTab(ToQ(name));
  // The refill and this reset run under updating_, so their currentChanged signals do not reach
  // OnTabSelectionChanged.
  tabStrip_->setCurrentIndex(-1);
  updating_ = was;
}

void MainWindow::SelectTab(int index) {
  const bool was = std::exchange(updating_, true);
  tabStrip_->setCurrentIndex(index);
  updating_ = was;
}

int MainWindow::SelectedTabItem() const {
  return tabStrip_->currentIndex();
}

void MainWindow::SetDataText(const std::u16string& text) {
  // The CR LF breaks become LF here; textChanged then applies kDataLimit to the new text too.
  data_->setPlainText(TextToWidget(text));
}
std::u16string MainWindow::DataText() const {
  // The text comes back with CR LF breaks.
  return TextFromWidget(data_->toPlainText());
}
void MainWindow::SetNewName(const std::u16string& name) {
  newName_->setText(ToQ(name));
}
std::u16string MainWindow::NewName() const {
  return FromQ(newName_->text());
}
void MainWindow::SetInUse(const std::u16string& name) {
  inUse_->setText(ToQ(name));
}
void MainWindow::SetShortcut(const Hotkey& hotkey) {
  shortcut_->SetHotkey(hotkey);
}
Hotkey MainWindow::Shortcut() const {
  return shortcut_->GetHotkey();
}
void MainWindow::SetActivatePressed(bool pressed) {
  activate_->setChecked(pressed);
}
void MainWindow::SetSaveToFile(bool checked) {
  saveToFile_->setChecked(checked);
}
bool MainWindow::IsSaveToFile() const {
  return saveToFile_->isChecked();
}
void MainWindow::SetSaveAlways(bool checked) {
  saveAlways_->setChecked(checked);
}
bool MainWindow::IsSaveAlways() const {
  return saveAlways_->isChecked();
}
void MainWindow::EnableSaveAlways(bool enabled) {
  saveAlways_->setEnabled(enabled);
}
void MainWindow::EnableSaveOptions(bool enabled) {
  saveOptions_->setEnabled(enabled);
}
void MainWindow::SetDataReadOnly(bool readOnly) {
  data_->setReadOnly(readOnly);
}

void MainWindow::EnableProtectedControls(bool enabled) {
  for (QWidget* control : protected_)
    control->setEnabled(enabled);
}

void MainWindow::SetLockButtonText(const std::u16string& text) {
  lock_->setText(ToQ(text));
}
void MainWindow::SetStatusText(const std::u16string& text) {
  status_->setText(ToQ(text));
  // The open compact window shows the same status, refreshed at once.
  if (CompactWindow* open = Compact()) {
    open->Logic().SetStatusText(text);
    open->Logic().Refresh();
  }
}

void MainWindow::ShowMainWindow() {
  // showNormal undoes both the minimizing and the hiding of HideMainWindow; raise and
  // activateWindow bring the window to the front.
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::HideMainWindow() {
  // Without a tray nothing could bring a hidden window back: it stays.
  if (!tray_) {
    show();
    // saidNoTray_ keeps this to one log line however often the window is asked to hide.
    if (!saidNoTray_)
      platform::Log(platform::LogLevel::kInfo,
                    "the desktop shows no tray: the main window stays shown");
    saidNoTray_ = true;
    return;
  }
  showMinimized();
  hide();
}

CompactWindow* MainWindow::Compact() const {
  // A compact window whose logic reports it closed counts as none, even while the object still
  // exists, so no caller talks to a closed one.
  return compact_ && !compact_->Logic().IsClosed() ? compact_.data() : nullptr;
}

// Opens it with the main window's status, or brings the open one to the front.
void MainWindow::OpenCompactWindow() {
  if (CompactWindow* open = Compact()) {
    open->raise();
    open->activateWindow();
    return;
  }
  // The compact window needs the controller, so nothing opens without one.
  if (!controller_) return;
  compact_ = new CompactWindow(*controller_, desktop_);
  compact_->show();
  // The status is copied after show, from the main window's own status pane.
  compact_->Logic().SetStatusText(FromQ(status_->text()));
  compact_->Logic().Refresh();
}
void MainWindow::CloseCompactWindow() {
  if (CompactWindow* open = Compact()) open->Logic().Close();
}

void MainWindow::AddTrayIcon() {
  if (tray_) tray_->show();
}
void MainWindow::RemoveTrayIcon() {
  if (tray_) tray_->hide();
}

void MainWindow::SetTrayIcon(TrayIcon icon) {
  // The state is kept even without a tray.
  trayState_ = icon;
  if (tray_) tray_->setIcon(TrayIconImage(icon));
}

QTimer& MainWindow::Timer(MainTimer timer) {
  return *timers_.at(timer);
}

void MainWindow::StartTimer(MainTimer timer, int periodMs) {
  Timer(timer).start(periodMs);
}
void MainWindow::StopTimer(MainTimer timer) {
  Timer(timer).stop();
}

void MainWindow::RequestStatusStep() {
  // Queued, so the timer is started later from the window's event loop; a status timer that is
  // already running is left alone, keeping its timing.
  QMetaObject::invokeMethod(
      this,
      [this] {
        QTimer& timer = Timer(MainTimer::kStatus);
        if (!timer.isActive()) timer.start(10);
      },
      Qt::QueuedConnection);
}

std::optional<std::u16string> MainWindow::RunReaderConfiguration(const std::u16string& comport) {
  return RunReaderConfigurationDialog(this, comport, devices_);
}

std::optional<std::u16string> MainWindow::RunUnlockDialog() {
  return qt::RunUnlockDialog(this, desktop_);
}

bool MainWindow::RunProgramOptions(ProgramOptions& options) {
  return RunProgramOptionsDialog(this, options);
}
// "Edit Format" edits the file-name format in the template editor.
bool MainWindow::RunFileOptions(FileOptions& options) {
  // Left empty when there are no data edit services.
  FileOptionsDialog::EditFormat editFormat;
  if (dataEditServices_) {
    editFormat = [this](const std::u16string& text) {
      // dataEditServices_ is called at each Edit Format, so each run gets its services afresh.
      return RunDataEditDialog(this, text, DataEditMode::kFileName, dataEditServices_());
    };
  }
  return RunFileOptionsDialog(this, options, std::move(editFormat));
}
std::optional<std::u16string> MainWindow::RunEditData(const std::u16string& text) {
  // Without services, Edit Data gives nothing, as Cancel would.
  if (!dataEditServices_) return std::nullopt;
  return RunDataEditDialog(this, text, DataEditMode::kTemplate, dataEditServices_());
}

void MainWindow::ShowAbout(const std::u16string& version) {
  RunAboutBox(this, version);
}

bool MainWindow::AskYesNo(const std::u16string& text, const std::u16string& caption) {
  QMessageBox box(QMessageBox::Question, ToQ(caption), ToQ(text),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("question"));
  // The box's caption and text go to the log before it is shown.
  platform::Log(platform::LogLevel::kInfo,
                "box: " + platform::Utf16ToUtf8(caption) + ": " + platform::Utf16ToUtf8(text));
  // Application modal: every window of the program, the compact one too, waits for the answer.
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Yes;
}

void MainWindow::EndRun() {
  // Ends the event loop; the window is not closed here.
  QCoreApplication::quit();
}

void MainWindow::reject() {
  // Escape goes to the controller, which decides what follows.
  if (controller_) controller_->OnEscape();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close is refused here, so the window never closes itself: the close button does what
  // Escape does.
  event->ignore();
  if (controller_) controller_->OnEscape();
}

}  // namespace korvane::qt
