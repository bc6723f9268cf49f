// The USB devices present, from sysfs, named as Windows names them:
// instance identifiers USB\VID_xxxx&PID_xxxx\serial for devices and
// USB\VID_xxxx&PID_xxxx&MI_xx\... for each interface of a composite device.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvane::platform {

struct UsbDeviceInfo {
  std::string instanceId;
  std::string description;          // the product or interface string; may be empty
  std::filesystem::path sysfsPath;  // its entry under bus/usb/devices
};

// Devices under `sysfsRoot`/bus/usb/devices in name order; nullopt, with
// the reason in `why` when it is given, when that folder cannot be read.
// A sysfs without a USB bus has no devices. Entries without a vendor and
// product id are left out.
std::optional<std::vector<UsbDeviceInfo>> EnumerateUsbDevices(
    const std::filesystem::path& sysfsRoot, std::string* why = nullptr);

// The serial ports of a USB device or interface (`sysfsPath` from
// EnumerateUsbDevices): each ttyUSB or ttyACM node found in sysfs under it,
// as `devRoot`/NAME, followed by the `devRoot`/serial/by-id links that
// point at it. Ports of devices behind a hub belong to those devices.
std::vector<std::string> UsbSerialPorts(const std::filesystem::path& sysfsPath,
                                        const std::filesystem::path& devRoot = "/dev");

}  // namespace korvane::platform
