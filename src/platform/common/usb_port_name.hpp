// The port names of scanners on USB: "usb:VVVV:PPPP" (vendor and product
// id in hexadecimal) with an optional ":SERIAL", or the device node
// "/dev/bus/usb/BBB/DDD" (bus and address).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

struct UsbPortName {
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::string serial;  // empty: any
  int bus = -1;        // with address, instead of the ids
  int address = -1;
  bool operator==(const UsbPortName&) const = default;
};

std::optional<UsbPortName> ParseUsbPortName(std::string_view name);

}  // namespace korvane::platform
