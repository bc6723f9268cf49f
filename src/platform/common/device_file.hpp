// The device file of a scanner: its bulk pipes and its control requests,
// each sent as a transfer that completes later, can be waited for with a
// time-out and can be cancelled. Errors are the system's error codes with
// the values Windows gives them, as a still-image driver reports them.
//
// Backends: the scanner's USB device through libusb ("usb:VVVV:PPPP", with
// an optional ":SERIAL", or "/dev/bus/usb/BBB/DDD"), and a scanner served
// on a local socket (a path that names a socket), as the simulated scanner
// does.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::platform {

// The name of the thread that serves an open device file.
inline constexpr char kDeviceThreadName[] = "device-file";

// System error codes, with their Windows values.
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorNotReady = 21;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorLockViolation = 33;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorSemTimeout = 121;
inline constexpr std::uint32_t kErrorNoMoreItems = 259;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorIoPending = 997;
inline constexpr std::uint32_t kErrorDeviceNotConnected = 1167;

// The system's text for one of the codes above (and a generic one for others).
std::string SystemErrorText(std::uint32_t error);

// Control codes of the USB scanner driver.
inline constexpr std::uint32_t kIoctlReadRegisters = 0x8000200C;
inline constexpr std::uint32_t kIoctlWriteRegisters = 0x80002010;
inline constexpr std::uint32_t kIoctlGetChannelAlignRequest = 0x80002014;
inline constexpr std::uint32_t kIoctlResetPipe = 0x8000201C;

enum class DeviceRequestKind : std::uint8_t {
  kRead,     // bulk in: up to outputSize bytes
  kWrite,    // bulk out: input
  kControl,  // the control code with input and up to outputSize bytes back
};

// For the register codes, input starts with the register block: offset and
// index, 16 bits each in little-endian order, followed by the bytes to
// write; a register read returns outputSize bytes.
struct DeviceRequest {
  DeviceRequestKind kind = DeviceRequestKind::kRead;
  std::uint32_t code = 0;
  std::vector<std::uint8_t> input;
  std::uint32_t outputSize = 0;
};

struct DeviceReply {
  std::uint32_t error = kErrorSuccess;
  std::vector<std::uint8_t> output;  // for a write, as many bytes as were written
  std::uint32_t transferred = 0;
};

class DeviceTransfer {
 public:
  virtual ~DeviceTransfer() = default;
  // True once it has completed (also when cancelled).
  virtual bool WaitFor(std::chrono::milliseconds timeout) = 0;
  // Asks the device to give it up; it then completes, usually with
  // kErrorOperationAborted. Wait for it before dropping it.
  virtual void Cancel() = 0;
  // Only after completion.
  virtual DeviceReply Result() = 0;
};

class DeviceFile {
 public:
  virtual ~DeviceFile() = default;
  // Never null: a request that cannot be sent completes at once with its
  // error.
  virtual std::unique_ptr<DeviceTransfer> Submit(DeviceRequest request) = 0;
};

// Opens the device named by `portName`; null with `error` set when it
// cannot (kErrorFileNotFound when nothing goes by that name).
std::unique_ptr<DeviceFile> OpenDeviceFile(const std::string& portName, std::uint32_t& error);

// A reply that carries only an error.
DeviceReply FailedReply(std::uint32_t error);

// A transfer that is complete from the start.
std::unique_ptr<DeviceTransfer> CompletedTransfer(DeviceReply reply);

}  // namespace korvane::platform
