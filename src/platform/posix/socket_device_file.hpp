// The device file of a scanner served on a local stream socket.
#pragma once

#include <memory>
#include <string>

#include "platform/common/device_file.hpp"

namespace korvane::platform {

std::unique_ptr<DeviceFile> OpenSocketDeviceFile(const std::string& path, std::uint32_t& error);

}  // namespace korvane::platform
