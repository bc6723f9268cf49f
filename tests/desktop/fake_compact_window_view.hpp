// A compact window view of plain members: the status pane's texts in
// order, the unlock dialog's answer, and how often the window was destroyed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/compact_window.hpp"

namespace korvane::test {

class FakeCompactWindowView : public CompactWindowView {
 public:
  std::vector<std::u16string> pane;
  std::optional<std::u16string> unlockCode;
  // What else happens while the unlock dialog is open.
  std::function<void()> whileUnlocking;
  int unlockDialogs = 0;
  int destroyed = 0;

  void SetStatusPane(const std::u16string& text) override { pane.push_back(text); }
  std::optional<std::u16string> RunUnlockDialog() override {
    ++unlockDialogs;
    if (whileUnlocking) whileUnlocking();
    return unlockCode;
  }
  void DestroyWindow() override { ++destroyed; }
};

}  // namespace korvane::test
