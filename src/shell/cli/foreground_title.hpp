// --title TEXT: the title of "the window in front" for every part that asks
// for it, instead of asking the desktop.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/common/foreground_window.hpp"
#include "shell/cli/command_line.hpp"

namespace korvane::cli {

void AddTitleOption(CLI::App& command, std::optional<std::string>& title);

// The window named by --title, else the desktop's window in front.
std::unique_ptr<platform::ForegroundWindow> WindowInFront(const std::optional<std::string>& title);

// Makes a window service the one the formatter component asks, for as long
// as it lives.
class SystemForegroundWindow {
 public:
  explicit SystemForegroundWindow(platform::ForegroundWindow& window) {
    platform::SetSystemForegroundWindow(&window);
  }
  ~SystemForegroundWindow() { platform::SetSystemForegroundWindow(nullptr); }
  SystemForegroundWindow(const SystemForegroundWindow&) = delete;
  SystemForegroundWindow& operator=(const SystemForegroundWindow&) = delete;
};

}  // namespace korvane::cli
