// Services of the desktop program that other work adds. Until each lands,
// these stand in and do nothing but say so in the log:
// - the USB presence poll, which starts the reader link.
#pragma once

#include "desktop/main_window_services.hpp"
#include "platform/common/log.hpp"

namespace korvane {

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

}  // namespace korvane
