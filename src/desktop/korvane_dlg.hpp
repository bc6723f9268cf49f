// The main window's logic: the settings and tab editor, the lock, the
// window and tray states, the four timers and the status queue. It owns the
// settings record and hands itself to the reading object, which reads the
// settings and pushes statuses through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "config/settings_record.hpp"
#include "delivery/serial_read.hpp"
#include "desktop/compact_window.hpp"
#include "desktop/main_window_services.hpp"
#include "desktop/main_window_view.hpp"
#include "platform/common/desktop.hpp"
#include "shell/status_queue.hpp"

namespace korvane {

class CKorvaneDlg : public SerialReadOwner, public CompactWindowOwner, private HotKeyWindow {
 public:
  CKorvaneDlg(MainWindowView& view, Serial_read& reading, platform::Desktop& desktop,
              StatusDisplay& display, MainWindowServices services);
  ~CKorvaneDlg() override;
  CKorvaneDlg(const CKorvaneDlg&) = delete;
  CKorvaneDlg& operator=(const CKorvaneDlg&) = delete;

  // The window's initialisation, in the order the program depends on.
  void OnInitDialog();
  // The end of the modal run: the compact window closed, the reading
  // object reset, the tray icon removed. Nothing is saved.
  void OnDestroy();

  // Command handlers.
  void OnConfigureReader() override;
  void OnOptions();
  void OnActivate();
  void OnSaveOptions();
  void OnSaveCheckBoxes();
  void OnAdd();
  void OnDelete();
  void OnChange();
  void OnEditData();
  void OnSave();
  void OnLockButton();
  void OnMinimize();
  void OnRadio(RadioGroup group, std::int32_t value);
  void OnStopOnExpired();
  void OnShortcutChanged();
  void OnScanShortcutChanged();
  void OnTabSelectionChanged();
  void OnAbout();
  void OnEscape();
  void OnEnter() {}  // the window stays open
  void OnTrayDoubleClick();
  void OnTrayOpen() { OnTrayDoubleClick(); }
  void OnTrayExit();
  // CompactWindowOwner: the compact window's unlock and its closing.
  void OnCompactWindowUnlocked() override;
  void OnCompactWindowClosed() override { m_bCompactClosed = 1; }

  void OnTimer(MainTimer timer);
  // The system's hot key message: a registered combination was pressed,
  // and its modifiers are to be waited for.
  void OnHotKey(std::uint16_t id);
  void ResumeHotKeySettle();

  // The reader link, as the presence poll and Configure Reader steer it.
  void ConnectReader();
  void DisconnectReader();
  void ReconnectReader();

  // SerialReadOwner: from any thread.
  void PushStatus(std::int32_t code, std::int32_t delay) override;
  SettingsRecord& Settings() override { return m_settings; }
  platform::Desktop& Desktop() override { return desktop_; }
  std::filesystem::path Workdir() override { return m_workdir; }

  // Every control of the window's protected set is usable.
  bool IsLocked() const { return m_bLocked != 0; }
  // -1 not yet hidden, 0 shown, 1 hidden in the tray.
  std::int32_t WindowState() const { return m_nWindowState; }
  bool IsCompactClosed() const { return m_bCompactClosed != 0; }
  const std::u16string& Title() const { return m_strTitle; }
  StatusQueue& Statuses() { return m_statuses; }

  // The tab strip's selection when it names a tab; -1 otherwise.
  int SelectedTab() const;

 private:
  // HotKeyWindow
  void ShowHotKeyTab(int index) override;
  void DeliverThroughTab(int index) override;

  void ShowSettings();
  void ApplyTabEdits();
  void RebuildTabStrip();
  void RefreshTabDetails();
  void ApplyLockState();
  void ToggleMainWindow();
  void ToggleCompactWindow();
  void SaveSettingsFile();
  void StatusStep();

  MainWindowView& view_;
  Serial_read& reading_;
  platform::Desktop& desktop_;
  StatusDisplay& display_;
  MainWindowServices services_;

  SettingsRecord m_settings;
  std::filesystem::path m_workdir;
  std::u16string m_strTitle;
  std::int32_t m_bLocked = 1;
  std::int32_t m_nWindowState = -1;
  std::int32_t m_bCompactClosed = 1;
  StatusQueue m_statuses;
  std::unique_ptr<ReaderControl> m_pSerialThread;
};

}  // namespace korvane
