/*
 * Finds USB devices and USB serial ports by walking a Linux sysfs tree. UsbSerialPorts searches
 * below one sysfs folder for serial node folders and lists each as a path under devRoot, followed
 * by its by-id links. EnumerateUsbDevices reads the USB bus folder in sorted order and builds an
 * id such as USB\VID_0DB5&PID_0160\... for each device, and for each interface of a device with
 * several, paired with its description and sysfs path.
 */
#include "platform/common/usb_devices.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <utility>

#include "platform/common/serial_devices.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

// A missing or unreadable attribute file leaves the stream failed, so getline leaves value empty
// and the result is an empty string.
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

std::vector<std::string> UsbSerialPorts(const fs::path& sysfsPath, const fs::path& devRoot) {
  // The kernel puts a port's folder below the interface that drives it:
  // .../3-1/3-1:1.0/ttyUSB0/tty/ttyUSB0, or .../3-1:1.0/tty/ttyACM0.
  std::set<SerialNodeName> nodes;
  std::error_code error;
  // A failed start or step sets error and ends the walk quietly; the nodes found so far are still
  // returned.
  for (fs::recursive_directory_iterator
           it(sysfsPath, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    std::error_code ignored;
    // symlink_status does not follow links, so only real folders are considered and a link named
    // like a tty node is skipped.
    if (it->symlink_status(ignored).type() != fs::file_type::directory) continue;
    if (fs::exists(it->path() / "idVendor", ignored)) {
      it.disable_recursion_pending();  // a device behind a hub, with ports of its own
      continue;
    }
    const auto node = ParseSerialNodeName(it->path().filename().string());
    // The set drops duplicates: .../ttyUSB0/tty/ttyUSB0 holds two folders named ttyUSB0, and both
    // parse to the same node, giving one port.
    if (node && node->family != SerialFamily::kUart) nodes.insert(*node);
  }
  std::vector<std::string> ports;
  for (const SerialNodeName& name : nodes) {
    const fs::path node = devRoot / name.name;
    ports.push_back(node.string());
    for (std::string& link : SerialByIdLinks(node, devRoot))
      ports.push_back(std::move(link));
  }
  return ports;
}

std::optional<std::vector<UsbDeviceInfo>> EnumerateUsbDevices(const fs::path& sysfsRoot,
                                                              std::string* why) {
  const fs::path devices = sysfsRoot / "bus" / "usb" / "devices";
  std::error_code error;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(devices, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  if (error) {
    // A system without USB support has a sysfs without the USB bus.
    std::error_code noBus;
    if (error == std::errc::no_such_file_or_directory && fs::is_directory(sysfsRoot / "bus", noBus))
      return std::vector<UsbDeviceInfo>{};
    if (why != nullptr) *why = "cannot read " + devices.string() + ": " + error.message();
    return std::nullopt;
  }
  // Sorted names put a device before its interfaces, since 3-1 is a prefix of 3-1:1.0 and 3-1:1.1.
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
      // With no serial number the folder name follows a 5& prefix, e.g. device 3-1 with ids 0DB5
      // and 0160 gives USB\VID_0DB5&PID_0160\5&3-1.
      found.push_back({ids + "\\" + (serial.empty() ? "5&" + name : serial),
                       Attribute(entry, "product"), entry});
      continue;
    }
    // atoi gives 0 for an empty attribute, so interfaces of a device whose interface count is
    // unreadable or 1 are never listed.
    if (std::atoi(Attribute(device, "bNumInterfaces").c_str()) < 2) continue;
    const std::string number = Attribute(entry, "bInterfaceNumber");
    // Only a two-character interface number is used, e.g. 01 on 3-1:1.1 gives
    // USB\VID_0DB5&PID_0160&MI_01\6&3-1:1.1.
    if (number.size() != 2) continue;
    found.push_back({ids + "&MI_" + number + "\\6&" + name, Attribute(entry, "interface"), entry});
  }
  return found;
}

}  // namespace korvane::platform
