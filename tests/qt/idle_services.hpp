// The main window's services that a test of its widgets leaves idle: no hot
// keys, no reader, no serial devices, no popups.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "desktop/main_window_services.hpp"
#include "desktop/popup_notifiers.hpp"
#include "desktop/reader_configuration.hpp"

namespace korvane::qt {

class NoHotKeys : public MainWindowHotKeys {
 public:
  void Reset() override {}
  void Register(SettingsRecord&) override {}
  void OnHotKey(std::uint16_t) override {}
  bool SettleStep(HotKeyWindow&) override { return false; }
};

class NoPresence : public PresencePoll {
 public:
  void Poll() override {}
};

class IdleLink : public ReaderControl {
 public:
  void ConnectReader() override {}
  void DisconnectReader() override {}
  void ReconnectReader() override {}
};

class NoSerialDevices : public SerialDeviceList {
 public:
  std::vector<SerialDevice> Present() override { return {}; }
};

class NoPopups : public desktop::PopupNotifiers {
 public:
  void ShowPopup(desktop::PopupKind, std::u16string_view, int, int, int) override {}
  void HidePopup(desktop::PopupKind) override {}
  void HideAllPopups() override {}
};

}  // namespace korvane::qt
