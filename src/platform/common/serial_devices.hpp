// The serial ports present on this machine, as the reader configuration
// offers them: built-in UARTs, USB serial adapters and USB modems (CDC ACM),
// each with the stable names udev gives it.
#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

struct SerialDevice {
  std::string path;                    // "/dev/ttyUSB0"
  std::vector<std::string> byIdLinks;  // "/dev/serial/by-id/usb-FTDI_...-if00-port0", name order
};

struct SerialDeviceRoots {
  std::filesystem::path dev = "/dev";
  std::filesystem::path sysfs = "/sys";
};

// A serial device node's name taken apart: "ttyUSB12" is a USB serial
// adapter, number 12. Ordered by family (in the order below), then number.
enum class SerialFamily { kUart, kUsbSerial, kUsbModem };  // ttyS, ttyUSB, ttyACM
struct SerialNodeName {
  SerialFamily family;
  unsigned long number;
  std::string name;
  auto operator<=>(const SerialNodeName&) const = default;
};
// Nullopt for any other name ("ttyS", "ttySAC0", "tty0").
std::optional<SerialNodeName> ParseSerialNodeName(std::string_view name);

// ttyS*, ttyUSB* and ttyACM* nodes that exist under `dev`, in that order and
// by number within each. A ttyS node is left out when sysfs says no UART
// stands behind it (the kernel makes a few whether there is hardware or
// not); when sysfs cannot tell, it is kept.
std::vector<SerialDevice> ListSerialDevices(const SerialDeviceRoots& roots = {});

// The links in `devRoot`/serial/by-id that name the device node `node`, in
// name order, as paths under `devRoot`.
std::vector<std::string> SerialByIdLinks(const std::filesystem::path& node,
                                         const std::filesystem::path& devRoot = "/dev");

}  // namespace korvane::platform
