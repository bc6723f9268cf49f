#include <atomic>

#include "platform/common/clipboard.hpp"
#include "platform/common/host_symbol.hpp"

namespace {

std::atomic<korvane::platform::Clipboard*> g_systemClipboard{nullptr};

}  // namespace

// Looked up by name from component libraries, which carry their own copy of
// this layer: the program's definition is the one that counts.
extern "C" __attribute__((visibility("default"))) korvane::platform::Clipboard* KorvaneClipboard() {
  return g_systemClipboard.load();
}

namespace korvane::platform {

void SetSystemClipboard(Clipboard* clipboard) {
  g_systemClipboard = clipboard;
}

bool SetSystemClipboardText(std::u16string_view text, std::string& error) {
  using Lookup = Clipboard* (*)();
  // The program's own hook, if it exports one; else ours.
  const auto hook = reinterpret_cast<Lookup>(FindHostSymbol("KorvaneClipboard"));
  Clipboard* clipboard = hook != nullptr ? hook() : nullptr;
  if (clipboard == nullptr) clipboard = KorvaneClipboard();
  if (clipboard != nullptr) return clipboard->SetText(text, error);
  const std::unique_ptr<Clipboard> own = OpenClipboard(error);
  return own != nullptr && own->SetText(text, error);
}

}  // namespace korvane::platform
