// The window in front of the desktop, as code that adapts its output to the
// target application asks for it: the key player's window sections and the
// formatter's template sections.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace korvane::platform {

class ForegroundWindow {
 public:
  virtual ~ForegroundWindow() = default;
  // The titles of the window in front and then of its first child, its
  // first child's first child, and so on; empty where there is no desktop.
  virtual std::vector<std::u16string> Titles() = 0;
  // The title of the window in front; empty when there is none.
  std::u16string Title();
};

// "The window in front" named instead of asked for (korvane-cli --title).
class FixedForegroundWindow final : public ForegroundWindow {
 public:
  explicit FixedForegroundWindow(std::u16string title) : title_(std::move(title)) {}
  std::vector<std::u16string> Titles() override { return {title_}; }

 private:
  std::u16string title_;
};

// The platform's own service: it asks the desktop.
std::unique_ptr<ForegroundWindow> OpenForegroundWindow();

// The program's service for code that has no object of its own, such as a
// component library. The host exports it under a C name, so that libraries
// loaded at run time, which carry their own copy of this layer, reach the
// same one; null restores the platform's own. Set it before other threads
// ask and keep it alive while they may.
void SetSystemForegroundWindow(ForegroundWindow* window);
// The service set last; null for the platform's own.
ForegroundWindow* SystemForegroundWindow();

// The titles from the program's service, else from the platform's own.
std::vector<std::u16string> ForegroundWindowTitles();

}  // namespace korvane::platform
