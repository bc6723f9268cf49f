// The presence poll of the main window, run once a second: is a known
// document reader on USB? A reader that comes is told as "Connected" and,
// the first time in a run, starts the reader link; one that goes is told
// as "Disconnected". A reader that comes back gets its link reconnected:
// its old port died with it, and the link must not sit idle on that port
// while the operator is told the reader is there. The desktop's main window
// (its PresencePoll service) and korvane-cli listen run this same poll.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace korvane {

// What the poll needs from its owner.
struct ReaderPresencePollOwner {
  std::function<void(std::int32_t code, std::int32_t delay)> pushStatus;
  std::function<void()> connectReader;    // the first presence in a run
  std::function<void()> reconnectReader;  // each presence after an absence
};

class ReaderPresencePoll {
 public:
  // The USB devices are taken from the sysfs tree under `sysfsRoot`.
  ReaderPresencePoll(std::filesystem::path sysfsRoot, ReaderPresencePollOwner owner);

  // One tick: enumerates the USB devices afresh and reacts to a change.
  // Returns whether a known reader is present.
  bool Poll();

 private:
  std::filesystem::path sysfsRoot_;
  ReaderPresencePollOwner owner_;
  std::int32_t m_bDevicePresent = 0;
  std::int32_t m_bDeviceWasPresent = 0;
  std::int32_t m_bReaderStarted = 0;
};

}  // namespace korvane
