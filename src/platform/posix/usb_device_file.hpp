// The device file of a scanner on USB, through libusb.
#pragma once

#include <memory>

#include "platform/common/device_file.hpp"
#include "platform/common/usb_port_name.hpp"

namespace korvane::platform {

std::unique_ptr<DeviceFile> OpenUsbDeviceFile(const UsbPortName& port, std::uint32_t& error);

}  // namespace korvane::platform
