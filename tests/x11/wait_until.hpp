// Waiting for a condition that another process brings about (a window with
// the focus, a line in a file). The bound only keeps a broken run from
// hanging; a busy machine stays far below it.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

inline bool WaitUntil(const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  const auto giveUp = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}
