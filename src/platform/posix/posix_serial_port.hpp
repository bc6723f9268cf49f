// The serial port on a tty device: termios for the line settings, poll for
// the read time-outs.
#pragma once

#include "platform/common/serial_port.hpp"

namespace korvane::platform {

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort() = default;
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  bool Open(const std::string& name, std::string& error) override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool GetLineSettings(LineSettings& settings, std::string& error) const override;
  bool SetLineSettings(const LineSettings& settings, std::string& error) override;
  void SetTimeouts(const ReadTimeouts& timeouts) override { timeouts_ = timeouts; }
  bool Read(void* buffer, size_t count, size_t& received, std::string& error) override;
  bool Close(std::string& error) override;

 private:
  int fd_ = -1;
  ReadTimeouts timeouts_;
};

}  // namespace korvane::platform
