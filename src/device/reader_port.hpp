// The one serial port of the document reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/common/desktop.hpp"
#include "platform/common/serial_port.hpp"

namespace korvane {

// The reader's line settings: only these four fields are used.
struct DCB {
  std::uint32_t BaudRate = 9600;
  std::uint8_t ByteSize = 8;
  std::uint8_t Parity = 0;    // 0 none, 1 odd, 2 even
  std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
};

class ReaderPort {
 public:
  explicit ReaderPort(platform::Desktop& desktop) : desktop_(&desktop) {}

  // 1 on success; 0 when the port is open already, or cannot be opened or
  // set up ("Check Control Panel Settings", with the system's reason as
  // its cause), and then nothing stays open. A quiet attempt only logs why
  // it failed: for a caller that tries again.
  enum class Failure { kReport, kQuiet };
  int Open(DCB settings, std::string name, Failure failure = Failure::kReport);
  // 1 when an open port was closed; 0 when none was open, or closing
  // failed ("Port Cloeing didn't successed.").
  int Close();
  // 1 on success, also for 0 bytes; 0 on a failure ("Reading of serial
  // communication has problem."). The data is followed by a 0 byte.
  int Read(char* buffer, std::uint32_t requested, std::uint32_t& received);
  int IsOpen() const { return open_; }

 private:
  void ShowError(std::u16string_view text);

  int open_ = 0;
  std::unique_ptr<platform::SerialPort> port_ = platform::CreateSerialPort();
  DCB dcb_;
  std::string name_;  // of the open port, for the log
  platform::Desktop* desktop_;
};

// The process's reader port, created on first use.
ReaderPort& GetReaderPort(platform::Desktop& desktop);

}  // namespace korvane
