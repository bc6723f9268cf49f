#include "platform/common/system_message.hpp"

#include <iostream>

#include "platform/common/host_symbol.hpp"

namespace {

korvane::platform::Desktop* g_systemDesktop = nullptr;

}  // namespace

// Looked up by name from component libraries, which carry their own copy of
// this layer: the program's definition is the one that counts.
extern "C" __attribute__((visibility("default"))) korvane::platform::Desktop*
KorvaneSystemDesktop() {
  return g_systemDesktop;
}

namespace korvane::platform {

void SetSystemDesktop(Desktop* desktop) {
  g_systemDesktop = desktop;
}

Desktop* SystemDesktop() {
  return g_systemDesktop;
}

void ShowSystemMessage(std::u16string_view text, std::u16string_view caption, MessageIcon icon) {
  using Lookup = Desktop* (*)();
  // The program's own hook, if it exports one; else ours.
  auto hook = reinterpret_cast<Lookup>(FindHostSymbol("KorvaneSystemDesktop"));
  Desktop* desktop = hook != nullptr ? hook() : KorvaneSystemDesktop();
  if (desktop == nullptr) desktop = KorvaneSystemDesktop();
  if (desktop != nullptr) {
    desktop->ShowMessage(text, caption, icon);
    return;
  }
  StreamDesktop(std::cerr).ShowMessage(text, caption, icon);
}

}  // namespace korvane::platform
