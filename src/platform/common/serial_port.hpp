// A serial port: a tty device driven through termios and poll, with read
// time-outs that keep their Windows meaning (COMMTIMEOUTS): a read returns
// when the requested bytes are in, when the gap after a byte exceeds the
// interval time-out, or when the total time-out (multiplier x count +
// constant) has passed, with whatever arrived.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvane::platform {

enum class Parity { kNone = 0, kOdd = 1, kEven = 2 };

struct LineSettings {
  std::uint32_t baudRate = 9600;
  std::uint8_t byteSize = 8;  // 5 to 8 data bits
  Parity parity = Parity::kNone;
  std::uint8_t stopBits = 0;  // 0 one stop bit, 2 two (1, one and a half, counts as two)
};

struct ReadTimeouts {
  std::uint32_t interval = 0;    // ms allowed between two bytes; 0 none
  std::uint32_t multiplier = 0;  // ms per requested byte
  std::uint32_t constant = 0;    // ms added to the total
};

// "COMn" names the device the port map gives it ($KORVANE_PORT_MAP, else
// $XDG_CONFIG_HOME/korvane/ports (~/.config by default), else
// /etc/korvane/ports; lines "COM3=/dev/ttyUSB0"), else /dev/ttyS(n-1); a
// name with a "/" is a device path as it stands.
std::optional<std::filesystem::path> ResolvePortName(const std::string& name);

// A serial port of the platform; CreateSerialPort hands out its backend.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Opens the device for reading and writing, exclusively.
  virtual bool Open(const std::string& name, std::string& error) = 0;
  virtual bool IsOpen() const = 0;
  // The current line settings, and new ones (raw mode, no flow control).
  virtual bool GetLineSettings(LineSettings& settings, std::string& error) const = 0;
  virtual bool SetLineSettings(const LineSettings& settings, std::string& error) = 0;
  virtual void SetTimeouts(const ReadTimeouts& timeouts) = 0;
  // False on an error (a vanished device among them); 0 bytes is success.
  virtual bool Read(void* buffer, size_t count, size_t& received, std::string& error) = 0;
  virtual bool Close(std::string& error) = 0;
};

std::unique_ptr<SerialPort> CreateSerialPort();

}  // namespace korvane::platform
