// Services of the desktop program that other work adds. Until each lands,
// these stand in and do nothing but say so in the log:
// - the tabs' system-wide hot keys and their modifier wait,
// - the USB presence poll, which starts the reader link,
// - the popups,
// - the list of serial devices present (only COM1 to COM64 are offered).
#pragma once

#include "desktop/main_window_services.hpp"
#include "desktop/popup_notifiers.hpp"
#include "desktop/reader_configuration.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"

namespace korvane {

class PendingHotKeys : public MainWindowHotKeys {
 public:
  void Reset() override {}
  void Register(SettingsRecord&) override {
    platform::Log(platform::LogLevel::kInfo, "hot keys are not registered yet");
  }
  bool SettleStep() override { return false; }
};

class PendingPresencePoll : public PresencePoll {
 public:
  void Poll() override {
    if (said_) return;
    said_ = true;
    platform::Log(platform::LogLevel::kInfo,
                  "the USB presence poll is not built in yet: the reader link is not started");
  }

 private:
  bool said_ = false;
};

class PendingPopups : public PopupNotifiers {
 public:
  void ShowPopup(PopupKind, std::u16string_view text, int, int, int) override {
    platform::Log(platform::LogLevel::kInfo,
                  "popup (not shown yet): " + platform::Utf16ToUtf8(text));
  }
  void HidePopup(PopupKind) override {}
  void HideAll() override {}
};

class NoSerialDevices : public SerialDeviceList {
 public:
  std::vector<SerialDevice> Present() override { return {}; }
};

}  // namespace korvane
