// A keyboard sink that records what it is asked and sends nothing: for
// tests and for dry runs of key scripts.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "platform/common/keyboard_sink.hpp"

namespace korvane::platform {

// One key press or release, with `up` false from KeyDown and true from KeyUp, so a tap records two
// events with the same vk and extended flag.
struct KeyEvent {
  std::uint16_t vk;
  bool extended;
  bool up;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};
// One UTF-16 code unit per call, recorded as given with its own up flag.
struct UnicodeEvent {
  char16_t unit;
  bool up;
  friend bool operator==(const UnicodeEvent&, const UnicodeEvent&) = default;
};
struct WinKeyEvent {
  bool up;
  friend bool operator==(const WinKeyEvent&, const WinKeyEvent&) = default;
};
// A pause is only recorded here, never waited out.
struct PauseEvent {
  std::int32_t milliseconds;
  friend bool operator==(const PauseEvent&, const PauseEvent&) = default;
};
using RecordedEvent = std::variant<KeyEvent, UnicodeEvent, WinKeyEvent, PauseEvent>;

// Each call appends exactly one event, in call order, so tests can compare `events` with an
// expected vector through the defaulted equality of each alternative.
class RecordingKeyboard : public KeyboardSink {
 public:
  void KeyDown(std::uint16_t vk, bool extended) override {
    events.push_back(KeyEvent{vk, extended, false});
  }
  void KeyUp(std::uint16_t vk, bool extended) override {
    events.push_back(KeyEvent{vk, extended, true});
  }
  void Unicode(char16_t unit, bool up) override { events.push_back(UnicodeEvent{unit, up}); }
  void WinKey(bool up) override { events.push_back(WinKeyEvent{up}); }
  void Pause(std::int32_t milliseconds) override { events.push_back(PauseEvent{milliseconds}); }

  // Public so that tests can read and clear it; the class itself never clears it.
  std::vector<RecordedEvent> events;
};

}  // namespace korvane::platform
