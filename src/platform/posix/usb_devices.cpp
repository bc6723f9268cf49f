#include "platform/common/usb_devices.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

std::string Attribute(const fs::path& entry, const char* name) {
  std::ifstream in(entry / name);
  std::string value;
  std::getline(in, value);
  return value;
}

// "0db5" as "0DB5"; empty for anything that is not four hex digits.
std::string HexId(const std::string& value) {
  if (value.size() != 4 || !std::all_of(value.begin(), value.end(), ::isxdigit)) return {};
  std::string upper = value;
  std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
  return upper;
}

}  // namespace

std::optional<std::vector<UsbDeviceInfo>> EnumerateUsbDevices(const fs::path& sysfsRoot) {
  const fs::path devices = sysfsRoot / "bus" / "usb" / "devices";
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(devices, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  if (error) return std::nullopt;
  std::sort(entries.begin(), entries.end());

  std::vector<UsbDeviceInfo> found;
  for (const fs::path& entry : entries) {
    const std::string name = entry.filename().string();
    const size_t colon = name.find(':');
    // An interface shares its device's ids; it is listed on its own only
    // when the device has several.
    const fs::path device = colon == std::string::npos ? entry : devices / name.substr(0, colon);
    const std::string vendor = HexId(Attribute(device, "idVendor"));
    const std::string product = HexId(Attribute(device, "idProduct"));
    if (vendor.empty() || product.empty()) continue;
    const std::string ids = "USB\\VID_" + vendor + "&PID_" + product;
    if (colon == std::string::npos) {
      const std::string serial = Attribute(entry, "serial");
      found.push_back(
          {ids + "\\" + (serial.empty() ? "5&" + name : serial), Attribute(entry, "product")});
      continue;
    }
    if (std::atoi(Attribute(device, "bNumInterfaces").c_str()) < 2) continue;
    const std::string number = Attribute(entry, "bInterfaceNumber");
    if (number.size() != 2) continue;
    found.push_back({ids + "&MI_" + number + "\\6&" + name, Attribute(entry, "interface")});
  }
  return found;
}

}  // namespace korvane::platform
