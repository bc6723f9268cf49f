// What the main window's logic asks of its window: the controls it reads and
// writes, the window and tray, the timers and the modal dialogs. A toolkit
// view implements it; tests implement it with plain members.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/hotkey.hpp"

namespace korvane {

// The radio groups of the main window, each holding one setting.
enum class RadioGroup {
  kCyrillicNames,  // "No", "BGR Only", "Yes": cyrname
  kNamesChars,     // "UCASE", "Fcase", "lcase": ucase
  kCharSet,        // "UNICODE", "ANSI": charset (hidden)
  kForm,           // "Single", "Multiple": multiform (hidden)
};

// What the "Program Options" dialog edits: the popup policy, and the picture
// options and list files, which it passes through unchanged.
struct ProgramOptions {
  std::int32_t showpopup = 0;
  std::int32_t imgsave = 0;
  std::u16string imgsavepath;
  std::int32_t imgdoublescan = 0;
  std::int32_t imgdoublescantimeout = 0;
  std::u16string colorlistfilename;
  std::u16string citylistfilename;
  std::u16string carbrandlistfilename;
  std::u16string vehicletypelistfilename;
  friend bool operator==(const ProgramOptions&, const ProgramOptions&) = default;
};

// What the "File options" dialog edits for one tab.
struct FileOptions {
  std::u16string filename;
  std::int32_t savefilemode = 0;
  std::int32_t savefileind = 0;
  friend bool operator==(const FileOptions&, const FileOptions&) = default;
};

enum class MainTimer : int { kHotKeySettle = 1, kPresence = 2, kHideAfterStart = 3, kStatus = 4 };

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // Settings shown in controls. A value that names no button checks none.
  virtual void CheckRadio(RadioGroup group, std::int32_t value) = 0;
  virtual bool IsRadioChecked(RadioGroup group, std::int32_t value) const = 0;
  virtual void SetStopOnExpired(bool checked) = 0;
  virtual bool IsStopOnExpired() const = 0;
  virtual void SetScanShortcut(const Hotkey& hotkey) = 0;
  // vk, modifiers and the control's own name of the combination.
  virtual Hotkey ScanShortcut() const = 0;

  // The tab strip: its items are replaced whole; the selection is -1 when
  // nothing is selected.
  virtual void SetTabNames(const std::vector<std::u16string>& names) = 0;
  virtual void SelectTab(int index) = 0;
  virtual int SelectedTabItem() const = 0;

  // The selected tab's details.
  virtual void SetDataText(const std::u16string& text) = 0;
  virtual std::u16string DataText() const = 0;
  virtual void SetNewName(const std::u16string& name) = 0;
  virtual std::u16string NewName() const = 0;
  virtual void SetInUse(const std::u16string& name) = 0;
  virtual void SetShortcut(const Hotkey& hotkey) = 0;
  virtual Hotkey Shortcut() const = 0;
  virtual void SetActivatePressed(bool pressed) = 0;
  virtual void SetSaveToFile(bool checked) = 0;
  virtual bool IsSaveToFile() const = 0;
  virtual void SetSaveAlways(bool checked) = 0;
  virtual bool IsSaveAlways() const = 0;
  virtual void EnableSaveAlways(bool enabled) = 0;
  virtual void EnableSaveOptions(bool enabled) = 0;

  // Lock state: the data edit read-only, the other protected controls
  // ("New Name:", both shortcut controls, "Add", "Delete", "Change",
  // "Edit Data") disabled.
  virtual void SetDataReadOnly(bool readOnly) = 0;
  virtual void EnableProtectedControls(bool enabled) = 0;
  virtual void SetLockButtonText(const std::u16string& text) = 0;

  virtual void SetStatusText(const std::u16string& text) = 0;

  // Show and restore, or minimise and hide.
  virtual void ShowMainWindow() = 0;
  virtual void HideMainWindow() = 0;
  virtual void OpenCompactWindow() = 0;
  virtual void CloseCompactWindow() = 0;
  virtual void AddTrayIcon() = 0;
  virtual void RemoveTrayIcon() = 0;

  virtual void StartTimer(MainTimer timer, int periodMs) = 0;
  virtual void StopTimer(MainTimer timer) = 0;
  // Asks for a status display step soon; callable from any thread.
  virtual void RequestStatusStep() = 0;

  // Modal dialogs; each returns nothing (or false) when it is cancelled.
  // The port name chosen in "Reader Configuration".
  virtual std::optional<std::u16string> RunReaderConfiguration(const std::u16string& comport) = 0;
  // The code entered in the unlock dialog, when it was closed with OK.
  virtual std::optional<std::u16string> RunUnlockDialog() = 0;
  virtual bool RunProgramOptions(ProgramOptions& options) = 0;
  virtual bool RunFileOptions(FileOptions& options) = 0;
  // The text of the "Edit Data" dialog, started with `text`.
  virtual std::optional<std::u16string> RunEditData(const std::u16string& text) = 0;
  virtual void ShowAbout(const std::u16string& version) = 0;
  // A yes/no question with a question icon; true for yes.
  virtual bool AskYesNo(const std::u16string& text, const std::u16string& caption) = 0;
  // Ends the modal run of the main window.
  virtual void EndRun() = 0;
};

}  // namespace korvane
