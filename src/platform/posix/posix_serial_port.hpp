// The serial port on a tty device: termios for the line settings, poll for
// the read time-outs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/common/serial_port.hpp"

namespace korvane::platform {

// Who may open a device: its group, whether the group may read and write
// it, whether this process is in that group or the group database lists
// the user in it (which a new login would give the process), and the
// user's name.
struct DeviceAccess {
  std::string group;
  bool groupMayUse = true;
  bool inGroup = false;
  bool listedInGroup = false;
  std::string user;
};
std::optional<DeviceAccess> AccessOf(const std::filesystem::path& device);

// Why a device cannot be opened, for the operator and the log: the
// system's reason for `error` and, for a permission problem, what to change
// ("... belongs to the group dialout, and user alice is not in it ...").
std::string DeviceOpenFailure(const std::filesystem::path& device, int error,
                              const std::optional<DeviceAccess>& access);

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
