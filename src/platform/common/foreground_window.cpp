#include "platform/common/foreground_window.hpp"

#include <atomic>

#include "platform/common/host_symbol.hpp"

namespace {

std::atomic<korvane::platform::ForegroundWindow*> g_systemForegroundWindow{nullptr};

}  // namespace

// Looked up by name from component libraries, which carry their own copy of
// this layer: the program's definition is the one that counts.
extern "C" __attribute__((visibility("default"))) korvane::platform::ForegroundWindow*
KorvaneForegroundWindow() {
  return g_systemForegroundWindow.load();
}

namespace korvane::platform {

std::u16string ForegroundWindow::Title() {
  const std::vector<std::u16string> titles = Titles();
  return titles.empty() ? std::u16string() : titles.front();
}

void SetSystemForegroundWindow(ForegroundWindow* window) {
  g_systemForegroundWindow = window;
}

ForegroundWindow* SystemForegroundWindow() {
  return g_systemForegroundWindow.load();
}

std::vector<std::u16string> ForegroundWindowTitles() {
  using Lookup = ForegroundWindow* (*)();
  // The program's own hook, if it exports one; else ours.
  static const auto hook = reinterpret_cast<Lookup>(FindHostSymbol("KorvaneForegroundWindow"));
  ForegroundWindow* window = hook != nullptr ? hook() : nullptr;
  if (window == nullptr) window = KorvaneForegroundWindow();
  if (window != nullptr) return window->Titles();
  return OpenForegroundWindow()->Titles();
}

}  // namespace korvane::platform
