// The main window on Qt: every control of the window, the status bar, the
// tray icon with its menu, and the four timers. It forwards each event to
// the window's logic and shows what the logic sets. The program's event
// loop is its modal run: hiding the window must not end it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <map>

#include "desktop/data_edit_dlg.hpp"
#include "desktop/desktop_status_display.hpp"
#include "desktop/korvane_dlg.hpp"
#include "desktop/main_window_view.hpp"
#include "desktop/reader_configuration.hpp"
#include "platform/common/desktop.hpp"
#include "qt/compact_window.hpp"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace korvane::qt {

class HotkeyEdit;

class MainWindow : public QDialog, public MainWindowView, public StatusSurface {
  Q_OBJECT
 public:
  MainWindow(platform::Desktop& desktop, SerialDeviceList& devices);
  ~MainWindow() override;

  // The logic that this window's events go to; set before it is shown.
  void SetController(CKorvaneDlg* controller) { controller_ = controller; }
  // What "Edit Data" needs of the program, asked each time it opens.
  void SetDataEditServices(std::function<DataEditServices()> services) {
    dataEditServices_ = std::move(services);
  }
  // False where the desktop shows no tray: the window then never hides.
  bool HasTray() const { return tray_ != nullptr; }
  QSystemTrayIcon* Tray() const { return tray_; }
  TrayIcon TrayState() const { return trayState_; }
  // The compact window while it is open, else none.
  CompactWindow* Compact() const;

  // MainWindowView.
  void CheckRadio(RadioGroup group, std::int32_t value) override;
  bool IsRadioChecked(RadioGroup group, std::int32_t value) const override;
  void SetStopOnExpired(bool checked) override;
  bool IsStopOnExpired() const override;
  void SetScanShortcut(const Hotkey& hotkey) override;
  Hotkey ScanShortcut() const override;
  void SetTabNames(const std::vector<std::u16string>& names) override;
  void SelectTab(int index) override;
  int SelectedTabItem() const override;
  void SetDataText(const std::u16string& text) override;
  std::u16string DataText() const override;
  void SetNewName(const std::u16string& name) override;
  std::u16string NewName() const override;
  void SetInUse(const std::u16string& name) override;
  void SetShortcut(const Hotkey& hotkey) override;
  Hotkey Shortcut() const override;
  void SetActivatePressed(bool pressed) override;
  void SetSaveToFile(bool checked) override;
  bool IsSaveToFile() const override;
  void SetSaveAlways(bool checked) override;
  bool IsSaveAlways() const override;
  void EnableSaveAlways(bool enabled) override;
  void EnableSaveOptions(bool enabled) override;
  void SetDataReadOnly(bool readOnly) override;
  void EnableProtectedControls(bool enabled) override;
  void SetLockButtonText(const std::u16string& text) override;
  void SetStatusText(const std::u16string& text) override;
  void ShowMainWindow() override;
  void HideMainWindow() override;
  void OpenCompactWindow() override;
  void CloseCompactWindow() override;
  void AddTrayIcon() override;
  void RemoveTrayIcon() override;
  void StartTimer(MainTimer timer, int periodMs) override;
  void StopTimer(MainTimer timer) override;
  void RequestStatusStep() override;
  std::optional<std::u16string> RunReaderConfiguration(const std::u16string& comport) override;
  std::optional<std::u16string> RunUnlockDialog() override;
  bool RunProgramOptions(ProgramOptions& options) override;
  bool RunFileOptions(FileOptions& options) override;
  std::optional<std::u16string> RunEditData(const std::u16string& text) override;
  void ShowAbout(const std::u16string& version) override;
  bool AskYesNo(const std::u16string& text, const std::u16string& caption) override;
  void EndRun() override;

  // StatusSurface.
  void SetTrayIcon(TrayIcon icon) override;

 protected:
  // Escape and the close box toggle the window; Enter does nothing.
  void reject() override;
  void accept() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BuildTray();
  QTimer& Timer(MainTimer timer);
  template <typename Handler>
  void Forward(Handler handler);

  platform::Desktop& desktop_;
  SerialDeviceList& devices_;
  CKorvaneDlg* controller_ = nullptr;
  std::function<DataEditServices()> dataEditServices_;
  // Set while the window's own code changes a control, so that the change
  // is not taken for the operator's.
  bool updating_ = false;

  std::map<RadioGroup, QButtonGroup*> radioGroups_;
  QCheckBox* stopOnExpired_ = nullptr;
  HotkeyEdit* scanShortcut_ = nullptr;
  QTabBar* tabStrip_ = nullptr;
  QPlainTextEdit* data_ = nullptr;
  QLineEdit* inUse_ = nullptr;
  QLineEdit* newName_ = nullptr;
  HotkeyEdit* shortcut_ = nullptr;
  QPushButton* activate_ = nullptr;
  QCheckBox* saveToFile_ = nullptr;
  QCheckBox* saveAlways_ = nullptr;
  QPushButton* saveOptions_ = nullptr;
  std::vector<QWidget*> protected_;
  QPushButton* lock_ = nullptr;
  QLabel* status_ = nullptr;

  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  TrayIcon trayState_ = TrayIcon::kNormal;
  bool saidNoTray_ = false;
  std::map<MainTimer, QTimer*> timers_;
  // The compact window while it is open; it deletes itself once closed.
  QPointer<CompactWindow> compact_;
};

}  // namespace korvane::qt
