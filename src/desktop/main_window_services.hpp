// The parts of the program the main window drives without owning their
// logic: the tabs' hot keys, the USB presence poll and the reader link.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "config/settings_record.hpp"

namespace korvane {

// What a tab's hot key does in the main window once it has settled.
class HotKeyWindow {
 public:
  virtual ~HotKeyWindow() = default;
  // Selects the tab in the tab strip and shows its details, when the index
  // names a tab.
  virtual void ShowHotKeyTab(int index) = 0;
  // Delivers the document read last through the tab (-1: the active tab).
  virtual void DeliverThroughTab(int index) = 0;
};

// The system-wide hot keys of the tabs.
class MainWindowHotKeys {
 public:
  virtual ~MainWindowHotKeys() = default;
  // Back to the start values; nothing registered.
  virtual void Reset() = 0;
  // Registers every tab's hot key again, writing the registration ids back
  // into the settings.
  virtual void Register(SettingsRecord& settings) = 0;
  // A registered hot key was pressed (the system's hot key message).
  virtual void OnHotKey(std::uint16_t id) = 0;
  // One step of the wait for a pressed hot key's modifiers to be released;
  // false when nothing is waiting, so the step need not run again until
  // the next hot key.
  virtual bool SettleStep(HotKeyWindow& window) = 0;
};

// One poll of the reader's presence on USB; it pushes the statuses and
// starts the reader link itself.
class PresencePoll {
 public:
  virtual ~PresencePoll() = default;
  virtual void Poll() = 0;
};

// The reader link worker, created suspended.
class ReaderControl {
 public:
  virtual ~ReaderControl() = default;
  virtual void ConnectReader() = 0;
  virtual void DisconnectReader() = 0;
  // Closes the port of a reader that went away and came back, and opens it
  // again.
  virtual void ReconnectReader() = 0;
};

struct MainWindowServices {
  MainWindowHotKeys& hotKeys;
  PresencePoll& presence;
  // Creates the reader link worker (suspended) once the settings are in.
  std::function<std::unique_ptr<ReaderControl>()> createSerialThread;
  // The system tick count in milliseconds.
  std::function<std::int32_t()> tickCount;
  // Blocks the calling thread for `milliseconds`.
  std::function<void(int milliseconds)> wait;
  // The process's current directory; empty when it cannot be read.
  std::function<std::filesystem::path()> currentDirectory;
};

}  // namespace korvane
