// Chooses the backend of a device file by its port name.
#include <sys/stat.h>

#include "platform/common/device_file.hpp"
#include "platform/common/log.hpp"
#include "platform/posix/socket_device_file.hpp"
#include "platform/posix/usb_device_file.hpp"

namespace korvane::platform {

std::unique_ptr<DeviceFile> OpenDeviceFile(const std::string& portName, std::uint32_t& error) {
  // A Unix socket at the path goes to the socket backend whatever the name's form. A failed stat
  // falls through to the USB forms.
  struct stat status {};
  if (::stat(portName.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
    return OpenSocketDeviceFile(portName, error);
  if (const auto usb = ParseUsbPortName(portName)) return OpenUsbDeviceFile(*usb, error);
  Log(LogLevel::kError, "no scanner goes by the port name " + portName);
  // Any other name is reported as file not found.
  error = kErrorFileNotFound;
  return nullptr;
}

}  // namespace korvane::platform
