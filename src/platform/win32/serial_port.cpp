// The reader's serial port through the Windows communications calls: the
// device opened by its name as it stands ("COM3"), its DCB read and written
// back with the line settings changed, and read time-outs in
// COMMTIMEOUTS.
#include "platform/common/serial_port.hpp"

#include <windows.h>

#include "platform/common/utf8_paths.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

class Win32SerialPort final : public SerialPort {
 public:
  ~Win32SerialPort() override {
    std::string ignored;
    Close(ignored);
  }

  bool Open(const std::string& name, std::string& error) override {
    if (IsOpen()) {
      error = "the port is open already";
      return false;
    }
    name_ = WideFromUtf8(name);
    // No device-namespace prefix: the name as the operator gave it.
    handle_ = CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
      error = "cannot open " + name + ": " + WindowsErrorText(GetLastError());
      return false;
    }
    return true;
  }

  bool IsOpen() const override { return handle_ != INVALID_HANDLE_VALUE; }

  bool GetLineSettings(LineSettings& settings, std::string& error) const override {
    dcb_ = DCB{};
    dcb_.DCBlength = sizeof dcb_;
    if (!GetCommState(handle_, &dcb_)) {
      error = "GetCommState: " + WindowsErrorText(GetLastError());
      return false;
    }
    settings.baudRate = dcb_.BaudRate;
    settings.byteSize = dcb_.ByteSize;
    settings.parity = dcb_.Parity <= EVENPARITY ? static_cast<Parity>(dcb_.Parity) : Parity::kNone;
    settings.stopBits = dcb_.StopBits;
    return true;
  }

  bool SetLineSettings(const LineSettings& settings, std::string& error) override {
    // Only the four line fields change; every other field keeps what the
    // driver reported to GetLineSettings.
    dcb_.BaudRate = settings.baudRate;
    dcb_.StopBits = settings.stopBits;
    dcb_.Parity = static_cast<BYTE>(settings.parity);
    dcb_.ByteSize = settings.byteSize;
    if (!SetCommState(handle_, &dcb_)) {
      error = "SetCommState: " + WindowsErrorText(GetLastError());
      return false;
    }
    return true;
  }

  // The last step of opening the reader's port: its time-outs, then the
  // port's default configuration applied as its driver offers it. Neither
  // result matters to the link.
  void SetTimeouts(const ReadTimeouts& timeouts) override {
    COMMTIMEOUTS comm{};
    comm.ReadIntervalTimeout = timeouts.interval;
    comm.ReadTotalTimeoutMultiplier = timeouts.multiplier;
    comm.ReadTotalTimeoutConstant = timeouts.constant;
    comm.WriteTotalTimeoutMultiplier = timeouts.multiplier;
    comm.WriteTotalTimeoutConstant = timeouts.constant;
    SetCommTimeouts(handle_, &comm);

    // A zeroed record, its size field too, and a size of 52 bytes.
    alignas(
        COMMCONFIG) unsigned char record[sizeof(COMMCONFIG) > 52 ? sizeof(COMMCONFIG) : 52] = {};
    DWORD size = 52;
    auto* config = reinterpret_cast<COMMCONFIG*>(record);
    if (GetDefaultCommConfigW(name_.c_str(), config, &size)) SetCommConfig(handle_, config, size);
  }

  bool Read(void* buffer, size_t count, size_t& received, std::string& error) override {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(count), &got, nullptr)) {
      received = 0;
      error = "ReadFile: " + WindowsErrorText(GetLastError());
      return false;
    }
    received = got;
    return true;
  }

  bool Close(std::string& error) override {
    if (!IsOpen()) return true;
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) {
      error = "CloseHandle: " + WindowsErrorText(GetLastError());
      return false;
    }
    return true;
  }

 private:
  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  mutable DCB dcb_{};
};

}  // namespace

// The system names the ports; a name is the device as it stands.
std::optional<std::filesystem::path> ResolvePortName(const std::string& name) {
  return PathOfUtf8(name);
}

std::unique_ptr<SerialPort> CreateSerialPort() {
  return std::make_unique<Win32SerialPort>();
}

}  // namespace korvane::platform
