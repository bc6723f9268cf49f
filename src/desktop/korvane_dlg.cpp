/*
 * Drives the main window. At start it loads the settings file and the index file, and it keeps the
 * settings record that the reading object and the hot keys read. Tab commands copy the tab list,
 * edit the selected tab, store the list back, then rebuild the strip or refresh the details. Any
 * shortcut change re-registers every hot key. Window and tray commands move between the
 * not-yet-hidden, shown, hidden and compact states. Four timers run the hot-key settle, the
 * presence poll, the first hide and the status queue.
 */
#include "desktop/korvane_dlg.hpp"

#include "config/index_file.hpp"
#include "config/settings_file.hpp"
#include "desktop/unlock_dialog.hpp"
#include "device/status_code.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane {
namespace {

// What a program folder's file could not give goes to the log: on screen
// the operator sees only the defaults standing in (one "New" tab, no port).
void LogLoad(const std::filesystem::path& path, const LoadReport& report, const char* whenMissing) {
  // The missing-file line is written only when the caller passes a text for it. Each ignored entry
  // always becomes its own warning.
  if (!report.found && whenMissing != nullptr)
    platform::Log(platform::LogLevel::kInfo, platform::Utf8OfPath(path) + " " + whenMissing);
  for (const std::string& note : report.ignored)
    platform::Log(platform::LogLevel::kWarning, platform::Utf8OfPath(path) + ": " + note);
}

}  // namespace

CKorvaneDlg::CKorvaneDlg(MainWindowView& view, Serial_read& reading, platform::Desktop& desktop,
                         StatusDisplay& display, MainWindowServices services)
    : view_(view),
      reading_(reading),
      desktop_(desktop),
      display_(display),
      services_(std::move(services)) {}

// The reading object outlives the window; it must not call into it after.
CKorvaneDlg::~CKorvaneDlg() {
  // The worker is destroyed before the reading object is unhooked. The pointer is cleared only
  // while it still names this window, so a window set later is left in place.
  m_pSerialThread.reset();
  if (reading_.m_pMainWnd == this) reading_.SetMainWnd(nullptr);
}

void CKorvaneDlg::OnInitDialog() {
  m_strTitle = u"Korvane";
  view_.AddTrayIcon();
  view_.SetStatusText(u"Status: Ready");
  view_.SetStatusText(u"Status: Disconnected");

  // Every state is put back to its start values, so the reading object, hooked just below, sees
  // default settings until the file is read.
  m_settings.Store(tSettings());
  services_.hotKeys.Reset();
  PushStatus(kStatusReady, 0);
  m_bLocked = 1;
  m_nWindowState = -1;
  m_bCompactClosed = 1;

  reading_.SetMainWnd(this);

  const std::filesystem::path current = services_.currentDirectory();
  // Appending "" adds a closing separator, so the settings and index paths join under the folder.
  // An unreadable directory stays empty and the file names resolve relative.
  m_workdir = current.empty() ? current : current / "";
  SaveSettings file;
  file.SetPath(m_workdir / kSettingsFileName);
  tSettings loaded = tSettings();
  LoadReport settingsReport;
  // A failed read keeps the defaults, and the working folder is always overwritten with the one
  // found here.
  if (file.Read(&settingsReport)) loaded = file.GetSettings();
  LogLoad(file.GetPath(), settingsReport, "does not exist; the default settings are used");
  loaded.workdir = m_workdir.u16string();
  m_settings.Store(loaded);
  LoadReport indexReport;
  reading_.LoadIndices(ReadIndexFile(m_workdir, &indexReport));
  // A missing index file is a first start.
  LogLoad(m_workdir / kIndexFileName, indexReport, nullptr);

  // The strip is rebuilt before the details are refreshed, because the rebuild adds a tab when the
  // list is empty and selects one.
  ShowSettings();
  RebuildTabStrip();
  RefreshTabDetails();
  ApplyLockState();

  // Registration comes after the tab list is settled, because it writes the registration ids back
  // into the settings.
  services_.hotKeys.Register(m_settings);

  const TabList tabs = m_settings.CopyTabList();
  // The saved active tab replaces the rebuild's selection only when it names an existing tab.
  if (tabs.activetab() >= 0 && tabs.activetab() < tabs.Count()) {
    view_.SelectTab(tabs.activetab());
    RefreshTabDetails();
  }

  // The worker is created only now, once settings, indices and the reading object's window are all
  // in place.
  m_pSerialThread = services_.createSerialThread();

  view_.StartTimer(MainTimer::kHotKeySettle, 10);
  view_.StartTimer(MainTimer::kPresence, 1000);
  view_.StartTimer(MainTimer::kHideAfterStart, 10);
  view_.StartTimer(MainTimer::kStatus, 10);
}

void CKorvaneDlg::OnDestroy() {
  if (m_bCompactClosed == 0) {
    view_.CloseCompactWindow();
    m_bCompactClosed = 1;
  }
  reading_.Reset();
  view_.RemoveTrayIcon();
}

void CKorvaneDlg::ShowSettings() {
  const tSettings s = m_settings.Copy();
  view_.CheckRadio(RadioGroup::kCyrillicNames, s.cyrname);
  view_.CheckRadio(RadioGroup::kNamesChars, s.ucase);
  view_.CheckRadio(RadioGroup::kCharSet, s.charset);
  view_.CheckRadio(RadioGroup::kForm, s.multiform);
  view_.SetStopOnExpired(s.msgexp != 0);
  view_.SetScanShortcut(s.scanhotkey);
}

int CKorvaneDlg::SelectedTab() const {
  const int selected = view_.SelectedTabItem();
  // Checked against the current tab count, because the view may still select an index that a
  // deletion removed.
  return selected >= 0 && selected < m_settings.CopyTabList().Count() ? selected : -1;
}

// The data, name and shortcut shown in the view are written into the selected tab. Every hot key
// is then re-registered, since the shortcut may have changed.
void CKorvaneDlg::ApplyTabEdits() {
  const int selected = SelectedTab();
  if (selected < 0) return;
  TabList tabs = m_settings.CopyTabList();
  Tab tab = tabs.Get(selected);
  tab.data = view_.DataText();
  tab.name = view_.NewName();
  const Hotkey shortcut = view_.Shortcut();
  tab.hotkey.SetKey(shortcut.vk, shortcut.modifiers);
  tab.hotkey.text = shortcut.text;
  tabs.Set(selected, tab);
  m_settings.StoreTabList(tabs);
  services_.hotKeys.Register(m_settings);
}

void CKorvaneDlg::RebuildTabStrip() {
  TabList tabs = m_settings.CopyTabList();
  // The list never stays empty: deleting the last tab leaves one fresh tab.
  if (tabs.Count() == 0) {
    tabs.Add();
    m_settings.StoreTabList(tabs);
  }
  int remembered = SelectedTab();
  // For example, after deleting tab 2 of 3 the view still selects 2, which is out of range for two
  // tabs, so the last tab (1) is selected.
  if (remembered < 0) remembered = tabs.Count() - 1;
  std::vector<std::u16string> names;
  for (int i = 0; i < tabs.Count(); ++i)
    names.push_back(tabs.Get(i).name);
  view_.SetTabNames(names);
  view_.SelectTab(remembered);
}

void CKorvaneDlg::RefreshTabDetails() {
  const TabList tabs = m_settings.CopyTabList();
  const int active = tabs.activetab();
  const int selected = SelectedTab();
  // Nothing is redrawn unless both the active tab and the selected tab exist.
  if (active < 0 || active >= tabs.Count() || selected < 0) return;
  const Tab tab = tabs.Get(selected);
  view_.SetDataText(tab.data);
  view_.SetNewName(tab.name);
  view_.SetInUse(tabs.Get(active).name);
  view_.SetShortcut(tab.hotkey);
  view_.SetActivatePressed(selected == active);
  // savefile 0 means no saving, 1 means save, and 2 means save always. That is the encoding
  // OnSaveCheckBoxes writes.
  if (tab.savefile > 0) {
    view_.SetSaveAlways(tab.savefile == 2);
    view_.SetSaveToFile(true);
    view_.EnableSaveAlways(true);
    view_.EnableSaveOptions(true);
  } else {
    view_.SetSaveToFile(false);
    view_.SetSaveAlways(false);
    view_.EnableSaveAlways(false);
    view_.EnableSaveOptions(false);
  }
}

void CKorvaneDlg::ApplyLockState() {
  const bool locked = m_bLocked != 0;
  view_.SetDataReadOnly(locked);
  view_.EnableProtectedControls(!locked);
  view_.SetLockButtonText(locked ? u"Unlock" : u"Lock");
}

void CKorvaneDlg::ToggleMainWindow() {
  // Only state 1 shows the window, so both -1 and 0 lead to hiding. The first call after start
  // therefore hides it.
  if (m_nWindowState == 1) {
    view_.ShowMainWindow();
    m_nWindowState = 0;
  } else {
    view_.HideMainWindow();
    m_nWindowState = 1;
  }
}

void CKorvaneDlg::ToggleCompactWindow() {
  if (m_bCompactClosed == 1) {
    m_bCompactClosed = 0;
    view_.OpenCompactWindow();
  } else {
    m_bCompactClosed = 1;
    view_.CloseCompactWindow();
  }
}

void CKorvaneDlg::SaveSettingsFile() {
  SaveSettings file;
  file.SetPath(m_workdir / kSettingsFileName);
  file.SetSettings(m_settings.Copy());
  std::string why;
  // Write returns true on success.
  if (file.Write(&why)) return;
  // The operator pressed Save or chose a port: the settings live on in
  // memory but would be gone at the next start, so this is told.
  const std::string path = platform::Utf8OfPath(file.GetPath());
  platform::Log(platform::LogLevel::kError, "cannot save " + path + ": " + why);
  desktop_.ShowMessageWithCause(
      u"The file \"" + platform::Utf8ToUtf16(path) + u"\" can Not be saved!", u"File Save Error",
      platform::MessageIcon::kError, why);
}

void CKorvaneDlg::OnConfigureReader() {
  const auto port = view_.RunReaderConfiguration(m_settings.Copy().comport);
  // A cancelled dialog leaves the port and the link untouched.
  if (!port) return;
  // The port changes only while the link is down, with 100 ms pauses on both sides. The file is
  // saved only after the new link is started.
  DisconnectReader();
  services_.wait(100);
  m_settings.Update([&](tSettings& s) { s.comport = *port; });
  services_.wait(100);
  ConnectReader();
  SaveSettingsFile();
}

void CKorvaneDlg::ConnectReader() {
  if (m_pSerialThread) m_pSerialThread->ConnectReader();
}

void CKorvaneDlg::DisconnectReader() {
  if (m_pSerialThread) m_pSerialThread->DisconnectReader();
}

void CKorvaneDlg::ReconnectReader() {
  if (m_pSerialThread) m_pSerialThread->ReconnectReader();
}

void CKorvaneDlg::OnOptions() {
  const tSettings s = m_settings.Copy();
  ProgramOptions options{s.showpopup,
                         s.imgsave,
                         s.imgsavepath,
                         s.imgdoublescan,
                         s.imgdoublescantimeout,
                         s.colorlistfilename,
                         s.citylistfilename,
                         s.carbrandlistfilename,
                         s.vehicletypelistfilename};
  if (!view_.RunProgramOptions(options)) return;
  // The fields are copied back only after the dialog returned OK.
  m_settings.Update([&](tSettings& t) {
    t.showpopup = options.showpopup;
    t.imgsave = options.imgsave;
    t.imgsavepath = options.imgsavepath;
    t.imgdoublescan = options.imgdoublescan;
    t.imgdoublescantimeout = options.imgdoublescantimeout;
    t.colorlistfilename = options.colorlistfilename;
    t.citylistfilename = options.citylistfilename;
    t.carbrandlistfilename = options.carbrandlistfilename;
    t.vehicletypelistfilename = options.vehicletypelistfilename;
  });
}

void CKorvaneDlg::OnActivate() {
  const int selected = SelectedTab();
  if (selected < 0) return;
  TabList tabs = m_settings.CopyTabList();
  tabs.SetActiveTab(selected);
  m_settings.StoreTabList(tabs);
  RefreshTabDetails();
}

void CKorvaneDlg::OnSaveOptions() {
  const int selected = SelectedTab();
  if (selected < 0) return;
  TabList tabs = m_settings.CopyTabList();
  Tab tab = tabs.Get(selected);
  // The file name and write mode belong to the tab, but the running index is shared and lives in
  // the reading object. The new index is stored there, with the folder and desktop it needs to
  // write and report.
  FileOptions options{tab.filename, tab.savefilemode, reading_.SaveFileIndex()};
  if (!view_.RunFileOptions(options)) return;
  tab.filename = options.filename;
  tab.savefilemode = options.savefilemode;
  tabs.Set(selected, tab);
  m_settings.StoreTabList(tabs);
  reading_.StoreSaveFileIndex(options.savefileind, m_workdir, desktop_);
}

void CKorvaneDlg::OnSaveCheckBoxes() {
  const int selected = SelectedTab();
  if (selected < 0) return;
  TabList tabs = m_settings.CopyTabList();
  Tab tab = tabs.Get(selected);
  // Unchecking "Save to file" gives 0 whatever "Always" shows.
  tab.savefile = !view_.IsSaveToFile() ? 0 : view_.IsSaveAlways() ? 2 : 1;
  tabs.Set(selected, tab);
  m_settings.StoreTabList(tabs);
  RefreshTabDetails();
}

void CKorvaneDlg::OnAdd() {
  TabList tabs = m_settings.CopyTabList();
  tabs.Add();
  m_settings.StoreTabList(tabs);
  RebuildTabStrip();
  RefreshTabDetails();
}

void CKorvaneDlg::OnDelete() {
  const int selected = SelectedTab();
  if (selected < 0) return;
  TabList tabs = m_settings.CopyTabList();
  // Removing the last tab is allowed, because the rebuild that follows adds a new one.
  tabs.Remove(selected);
  m_settings.StoreTabList(tabs);
  RebuildTabStrip();
  RefreshTabDetails();
}

void CKorvaneDlg::OnChange() {
  ApplyTabEdits();
  RebuildTabStrip();
  RefreshTabDetails();
}

void CKorvaneDlg::OnEditData() {
  const auto text = view_.RunEditData(view_.DataText());
  if (!text) return;
  // The edited text goes into the view first, since ApplyTabEdits reads the tab's data from the
  // view.
  view_.SetDataText(*text);
  ApplyTabEdits();
}

void CKorvaneDlg::OnSave() {
  ApplyTabEdits();
  SaveSettingsFile();
}

void CKorvaneDlg::OnLockButton() {
  if (m_bLocked != 0) {
    const auto code = view_.RunUnlockDialog();
    // A cancelled dialog or a rejected code keeps the lock. Locking again needs no code.
    if (code && CUnlockDlg::IsOperatorCode(*code)) m_bLocked = 0;
  } else {
    m_bLocked = 1;
  }
  ApplyLockState();
}

void CKorvaneDlg::OnMinimize() {
  ToggleMainWindow();
}

void CKorvaneDlg::OnRadio(RadioGroup group, std::int32_t value) {
  // A radio notification also arrives for the button being unchecked, and only the checked value
  // is stored.
  if (!view_.IsRadioChecked(group, value)) return;
  m_settings.Update([&](tSettings& s) {
    switch (group) {
      case RadioGroup::kCyrillicNames:
        s.cyrname = value;
        break;
      case RadioGroup::kNamesChars:
        s.ucase = value;
        break;
      case RadioGroup::kCharSet:
        s.charset = value;
        break;
      case RadioGroup::kForm:
        s.multiform = value;
        break;
    }
  });
}

void CKorvaneDlg::OnStopOnExpired() {
  const std::int32_t checked = view_.IsStopOnExpired() ? 1 : 0;
  m_settings.Update([&](tSettings& s) { s.msgexp = checked; });
}

void CKorvaneDlg::OnShortcutChanged() {
  ApplyTabEdits();
}

void CKorvaneDlg::OnScanShortcutChanged() {
  const Hotkey shortcut = view_.ScanShortcut();
  m_settings.Update([&](tSettings& s) { s.scanhotkey.SetKey(shortcut.vk, shortcut.modifiers); });
  // The scan shortcut is a system-wide hot key too, so every registration is renewed.
  services_.hotKeys.Register(m_settings);
}

void CKorvaneDlg::OnTabSelectionChanged() {
  RefreshTabDetails();
}

void CKorvaneDlg::OnAbout() {
  view_.ShowAbout(reading_.m_version);
}

void CKorvaneDlg::OnEscape() {
  ToggleMainWindow();
}

void CKorvaneDlg::OnTrayDoubleClick() {
  // While the main window is hidden or not yet hidden, a double click only toggles the compact
  // window. When the main window is shown, it is hidden and an open compact window is closed.
  if (m_nWindowState != 0) {
    ToggleCompactWindow();
    return;
  }
  ToggleMainWindow();
  if (m_bCompactClosed == 0) ToggleCompactWindow();
}

void CKorvaneDlg::OnCompactWindowUnlocked() {
  // Unlocking the compact window brings the main window back only when it is hidden in the tray.
  if (m_nWindowState == 1) ToggleMainWindow();
}

void CKorvaneDlg::OnTrayExit() {
  if (view_.AskYesNo(u"Terminate Program?", m_strTitle)) view_.EndRun();
}

void CKorvaneDlg::OnTimer(MainTimer timer) {
  switch (timer) {
    case MainTimer::kHotKeySettle:
      // Nothing waits for a hot key's modifiers: sleep until one is pressed.
      if (!services_.hotKeys.SettleStep(*this)) view_.StopTimer(MainTimer::kHotKeySettle);
      break;
    case MainTimer::kPresence:
      services_.presence.Poll();
      break;
    case MainTimer::kHideAfterStart:
      // Hides the window once after start, unless a tray action already changed its state.
      if (m_nWindowState == -1) ToggleMainWindow();
      // The window is never -1 again: the timer has nothing more to do.
      view_.StopTimer(MainTimer::kHideAfterStart);
      break;
    case MainTimer::kStatus:
      StatusStep();
      break;
  }
}

void CKorvaneDlg::OnHotKey(std::uint16_t id) {
  services_.hotKeys.OnHotKey(id);
  ResumeHotKeySettle();
}

void CKorvaneDlg::ShowHotKeyTab(int index) {
  if (index < 0 || index >= m_settings.CopyTabList().Count()) return;
  view_.SelectTab(index);
  RefreshTabDetails();
}

void CKorvaneDlg::DeliverThroughTab(int index) {
  // The pending tab is stored in the settings before delivery is started.
  m_settings.Update([index](tSettings& s) { s.SetPendingTab(index); });
  reading_.DeliverActiveTab();
}

void CKorvaneDlg::ResumeHotKeySettle() {
  view_.StartTimer(MainTimer::kHotKeySettle, 10);
}

void CKorvaneDlg::StatusStep() {
  const tSettings s = m_settings.Copy();
  // The popup setting and port are read from a fresh copy at each step, so changes take effect at
  // the next step.
  m_statuses.DisplayStep(services_.tickCount(), s.showpopup, s.comport, display_);
  // An empty queue needs no steps until the next push asks for one.
  if (m_statuses.Empty()) view_.StopTimer(MainTimer::kStatus);
}

void CKorvaneDlg::PushStatus(std::int32_t code, std::int32_t delay) {
  // The step is requested after the push, so that it finds the code already queued.
  m_statuses.PushStatus(code, delay);
  view_.RequestStatusStep();
}

}  // namespace korvane
