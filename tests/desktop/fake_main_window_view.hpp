// A main window view of plain members: controls hold what they were set to,
// the test sets what the operator would enter, and the window, tray, timer
// and dialog calls are kept in order.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/compact_window.hpp"
#include "desktop/main_window_view.hpp"
#include "platform/common/text.hpp"

namespace korvane::test {

// Each setter stores into a public member and each getter reads that member back, so a test plays
// the operator by writing members and sees what the window did by reading them. Dialog runs append
// to events and answer from the optional members, where an unset optional stands for the operator
// cancelling.
class FakeMainWindowView : public MainWindowView {
 public:
  // Controls.
  std::map<RadioGroup, std::int32_t> radio;
  bool stopOnExpired = false;
  Hotkey scanShortcut;
  std::vector<std::u16string> tabNames;
  // -1 means no tab is selected; SetTabNames resets it to -1 and SelectTab falls back to -1 for
  // any index outside tabNames.
  int selectedItem = -1;
  std::u16string data, newName, inUse;
  Hotkey shortcut;
  bool activatePressed = false;
  bool saveToFile = false, saveAlways = false;
  bool saveAlwaysEnabled = true, saveOptionsEnabled = true;
  bool dataReadOnly = false, protectedEnabled = true;
  std::u16string lockButton;
  // Every status text is kept in order rather than only the latest, so tests can check the whole
  // sequence; the last element is what the window would show.
  std::vector<std::u16string> statusTexts;
  // Window, tray and timers.
  bool shown = true, compactOpen = false, trayIcon = false;
  // Only which timers run is kept; StartTimer drops the period.
  std::set<MainTimer> timers;
  int statusStepRequests = 0;
  // What the operator answers in the dialogs.
  std::optional<std::u16string> readerPort;
  std::optional<std::u16string> unlockCode;
  std::optional<ProgramOptions> programOptions;
  std::optional<FileOptions> fileOptions;
  std::optional<std::u16string> editedData;
  // The single answer to every AskYesNo, whatever its text.
  bool answerYes = false;
  // The compact window's logic while a test runs one: closing the compact
  // window closes it, as the toolkit's view does.
  CModeless* compact = nullptr;
  // What happened, in order ("about 2.1.6.5", "ask Terminate Program?/Korvane", "end").
  std::vector<std::string> events;

  // One value per group is kept, so checking a second value of a group unchecks the first, as
  // radio buttons do.
  void CheckRadio(RadioGroup group, std::int32_t value) override { radio[group] = value; }
  bool IsRadioChecked(RadioGroup group, std::int32_t value) const override {
    const auto it = radio.find(group);
    // A group never checked reports every value unchecked.
    return it != radio.end() && it->second == value;
  }
  void SetStopOnExpired(bool checked) override { stopOnExpired = checked; }
  bool IsStopOnExpired() const override { return stopOnExpired; }
  void SetScanShortcut(const Hotkey& hotkey) override { scanShortcut = hotkey; }
  Hotkey ScanShortcut() const override { return scanShortcut; }
  void SetTabNames(const std::vector<std::u16string>& names) override {
    tabNames = names;
    // New names drop the selection, as a refilled strip has none, so the window must select a tab
    // again itself.
    selectedItem = -1;
  }
  void SelectTab(int index) override {
    // An index outside the names gives no selection: with three names, SelectTab(3) and
    // SelectTab(-1) both leave -1.
    selectedItem = index >= 0 && index < static_cast<int>(tabNames.size()) ? index : -1;
  }
  int SelectedTabItem() const override { return selectedItem; }
  void SetDataText(const std::u16string& text) override { data = text; }
  std::u16string DataText() const override { return data; }
  void SetNewName(const std::u16string& name) override { newName = name; }
  std::u16string NewName() const override { return newName; }
  void SetInUse(const std::u16string& name) override { inUse = name; }
  void SetShortcut(const Hotkey& hotkey) override { shortcut = hotkey; }
  Hotkey Shortcut() const override { return shortcut; }
  void SetActivatePressed(bool pressed) override { activatePressed = pressed; }
  void SetSaveToFile(bool checked) override { saveToFile = checked; }
  bool IsSaveToFile() const override { return saveToFile; }
  void SetSaveAlways(bool checked) override { saveAlways = checked; }
  bool IsSaveAlways() const override { return saveAlways; }
  void EnableSaveAlways(bool enabled) override { saveAlwaysEnabled = enabled; }
  void EnableSaveOptions(bool enabled) override { saveOptionsEnabled = enabled; }
  void SetDataReadOnly(bool readOnly) override { dataReadOnly = readOnly; }
  void EnableProtectedControls(bool enabled) override { protectedEnabled = enabled; }
  void SetLockButtonText(const std::u16string& text) override { lockButton = text; }
  void SetStatusText(const std::u16string& text) override { statusTexts.push_back(text); }
  void ShowMainWindow() override { shown = true; }
  void HideMainWindow() override { shown = false; }
  void OpenCompactWindow() override { compactOpen = true; }
  void CloseCompactWindow() override {
    compactOpen = false;
    // When a test has linked the compact window's logic, closing it here makes that logic see its
    // own close; with compact left null only compactOpen changes.
    if (compact) compact->Close();
  }
  void AddTrayIcon() override { trayIcon = true; }
  void RemoveTrayIcon() override { trayIcon = false; }
  void StartTimer(MainTimer timer, int) override { timers.insert(timer); }
  void StopTimer(MainTimer timer) override { timers.erase(timer); }
  void RequestStatusStep() override {
    ++statusStepRequests;
    // A request also starts the status timer, so a test sees the status step woken.
    timers.insert(MainTimer::kStatus);
  }
  std::optional<std::u16string> RunReaderConfiguration(const std::u16string& comport) override {
    // The port the window passes in is recorded in UTF-8, then the test's answer is returned as
    // is.
    events.push_back("reader configuration " + platform::Utf16ToUtf8(comport));
    return readerPort;
  }
  std::optional<std::u16string> RunUnlockDialog() override {
    events.push_back("unlock dialog");
    return unlockCode;
  }
  bool RunProgramOptions(ProgramOptions& options) override {
    events.push_back("program options");
    // Unset, the options passed in stay untouched and false reports a cancel.
    if (!programOptions) return false;
    options = *programOptions;
    return true;
  }
  bool RunFileOptions(FileOptions& options) override {
    // The filename, mode and index the window opened the dialog with are recorded before they are
    // overwritten by the test's answer.
    events.push_back("file options " + platform::Utf16ToUtf8(options.filename) + " " +
                     std::to_string(options.savefilemode) + " " +
                     std::to_string(options.savefileind));
    if (!fileOptions) return false;
    options = *fileOptions;
    return true;
  }
  std::optional<std::u16string> RunEditData(const std::u16string& text) override {
    events.push_back("edit data " + platform::Utf16ToUtf8(text));
    return editedData;
  }
  void ShowAbout(const std::u16string& version) override {
    events.push_back("about " + platform::Utf16ToUtf8(version));
  }
  bool AskYesNo(const std::u16string& text, const std::u16string& caption) override {
    events.push_back("ask " + platform::Utf16ToUtf8(text) + "/" + platform::Utf16ToUtf8(caption));
    return answerYes;
  }
  // The end of the run is only recorded, so tests can check it came after the question.
  void EndRun() override { events.push_back("end"); }
};

}  // namespace korvane::test
