// A card scanner played on a local socket: it answers the status and
// button queries of the register protocol, acknowledges conditions, keeps
// its registers, and has a button that can be pressed. A press is latched
// until a button query reports it, so each press is reported once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::tools {

class ScannerSim {
 public:
  // What the scanner has been asked so far.
  struct Counts {
    int statusQueries = 0;
    int buttonQueries = 0;
    int pressesReported = 0;  // button queries that answered a press
    int statusClears = 0;
    int wakeUps = 0;  // the remote wake-up register write
    int requests = 0;
    int connections = 0;
    int presses = 0;
  };

  // Serves on a new socket at `socketPath`; `onLine` (may be empty) hears
  // one line per exchange ("status 0x00", "button 0x10", "clear",
  // "wakeup"), from the serving threads.
  explicit ScannerSim(std::filesystem::path socketPath,
                      std::function<void(const std::string&)> onLine = {});
  // Stops serving and joins every thread.
  ~ScannerSim();
  ScannerSim(const ScannerSim&) = delete;
  ScannerSim& operator=(const ScannerSim&) = delete;

  // False when the socket could not be made (the reason is in Error()).
  bool Serving() const { return listener_ >= 0; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& SocketPath() const { return socketPath_; }

  void PressButton();
  // The status register (bits 0x30 a condition, 0x10 power save, 0x07 busy).
  void SetStatus(std::uint8_t status);
  // The next button query that reports a press also raises a condition.
  void RaiseConditionWithNextPress();
  // Answers nothing while held; the held answers go out when released.
  void HoldReplies(bool hold);
  // The first word of the channel information.
  void SetChannelAlignment(std::uint32_t firstWord);
  std::uint8_t RegisterValue(std::uint16_t index, std::uint16_t offset);

  Counts Count();
  // Waits until `done` holds for the counts; false after `limit`.
  bool WaitUntil(const std::function<bool(const Counts&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(60));

 private:
  void Accept();
  void Serve(int fd);
  std::vector<std::uint8_t> Answer(int fd, const std::vector<std::uint8_t>& body);
  void Tell(const std::string& line);

  std::filesystem::path socketPath_;
  std::function<void(const std::string&)> onLine_;
  std::string error_;
  int listener_ = -1;
  std::thread acceptor_;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::map<int, std::thread> connections_;  // by socket
  std::vector<int> ended_;                  // connections whose thread is done
  std::map<int, std::uint8_t> answers_;     // the byte a connection's next read gets
  std::vector<std::pair<int, std::vector<std::uint8_t>>> held_;
  bool hold_ = false;
  std::uint8_t status_ = 0;
  bool pressLatched_ = false;
  bool conditionWithPress_ = false;
  std::uint32_t channelAlignment_ = 64;
  std::map<std::uint32_t, std::uint8_t> registers_;  // by index << 16 | offset
  Counts counts_;
};

}  // namespace korvane::tools
