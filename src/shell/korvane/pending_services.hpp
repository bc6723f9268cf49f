// The tabs' system-wide hot keys and their modifier wait, until they are
// built: this stand-in registers nothing and says so in the log.
#pragma once

#include "desktop/main_window_services.hpp"
#include "platform/common/log.hpp"

namespace korvane {

class PendingHotKeys : public MainWindowHotKeys {
 public:
  void Reset() override {}
  void Register(SettingsRecord&) override {
    platform::Log(platform::LogLevel::kInfo, "hot keys are not registered yet");
  }
  bool SettleStep() override { return false; }
};

}  // namespace korvane
