// A pseudo-terminal: the master side, for programs that play a serial
// device (the document reader simulator, tests). The slave side is the
// device path another program opens as its serial port.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace korvane::platform {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Open(std::string& error);
  const std::string& DevicePath() const { return devicePath_; }
  // Waits until a program has opened the device and put it into raw mode,
  // so that nothing written is read as typed lines or echoed.
  bool WaitUntilRaw(std::chrono::milliseconds timeout);
  bool Write(std::string_view bytes);
  // Closing the master hangs the device up for its reader.
  void Close();

 private:
  int master_ = -1;
  std::string devicePath_;
};

}  // namespace korvane::platform
