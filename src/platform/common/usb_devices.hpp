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
  std::string description;  // the product or interface string; may be empty
};

// Devices under `sysfsRoot`/bus/usb/devices in name order; nullopt when
// that folder cannot be read. Entries without a vendor and product id are
// left out.
std::optional<std::vector<UsbDeviceInfo>> EnumerateUsbDevices(
    const std::filesystem::path& sysfsRoot);

}  // namespace korvane::platform
