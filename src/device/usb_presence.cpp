/*
 * Builds a snapshot of the USB devices that sysfs lists. Each device gets a UsbConnDev holding the
 * vendor, product and interface tokens cut from its instance identifier. The identifier and the
 * sysfs path go into two more vectors, which Add keeps index-aligned with the devices. Enumerate
 * clears and refills all three vectors, SerialPorts asks the platform for one device's ports only
 * when called, and FindKnownReader scans the snapshot for two vendor/product pairs.
 */
#include "device/usb_presence.hpp"

#include "platform/common/text.hpp"
#include "platform/common/usb_devices.hpp"

namespace korvane {

void UsbConnDev::SetTokensFromId(std::u16string_view instanceId) {
  size_t start = 0;
  while (start < instanceId.size()) {
    // Tokens are split at backslash, '#' and '&', so "USB\VID_0DB5&PID_0120\5&..." yields "USB",
    // "VID_0DB5", "PID_0120", "5" and so on; empty tokens between adjacent separators match no
    // prefix.
    size_t end = instanceId.find_first_of(u"\\#&", start);
    if (end == std::u16string_view::npos) end = instanceId.size();
    const std::u16string_view token = instanceId.substr(start, end - start);
    if (token.starts_with(u"VID_")) {
      vendor_ = token;
    } else if (token.starts_with(u"PID_")) {
      product_ = token;
    } else if (token.starts_with(u"MI_")) {
      interface_ = token;
    }
    // After the last token end equals size(), so start becomes size() + 1 and the loop ends.
    start = end + 1;
  }
}

void UsbConnDevList::Add(std::u16string instanceId, std::u16string description,
                         std::filesystem::path sysfsPath) {
  UsbConnDev device;
  device.SetDescription(std::move(description));
  device.SetTokensFromId(instanceId);
  devices_.push_back(std::move(device));
  ids_.push_back(std::move(instanceId));
  sysfsPaths_.push_back(std::move(sysfsPath));
}

int UsbConnDevList::Enumerate(const std::filesystem::path& sysfsRoot, std::string* why) {
  // Cleared before listing, so a failed listing leaves the list empty.
  devices_.clear();
  ids_.clear();
  sysfsPaths_.clear();
  const auto present = platform::EnumerateUsbDevices(sysfsRoot, why);
  if (!present) return -1;
  for (const platform::UsbDeviceInfo& device : *present) {
    Add(platform::Utf8ToUtf16(device.instanceId), platform::Utf8ToUtf16(device.description),
        device.sysfsPath);
  }
  return Count();
}

std::vector<std::u16string> UsbConnDevList::SerialPorts(
    int i, const std::filesystem::path& devRoot) const {
  // The index is not checked: i must lie in 0..Count()-1.
  const std::filesystem::path& where = sysfsPaths_[static_cast<size_t>(i)];
  std::vector<std::u16string> ports;
  // Devices added through Add without a path report no ports.
  if (where.empty()) return ports;
  for (const std::string& port : platform::UsbSerialPorts(where, devRoot))
    ports.push_back(platform::Utf8ToUtf16(port));
  return ports;
}

int FindKnownReader(const UsbConnDevList& list) {
  struct KnownReader {
    std::u16string_view vendor, product;
  };
  static constexpr KnownReader kReaders[] = {{u"VID_0744", u"PID_001D"},
                                             {u"VID_0DB5", u"PID_0120"}};
  for (int i = 0; i < list.Count(); ++i) {
    // For each device both entries are tried in table order, so the first device that matches any
    // entry decides the result; the match is by substring, so "PID_001DX" also matches "PID_001D".
    for (int entry = 0; entry < 2; ++entry) {
      if (list[i].product().find(kReaders[entry].product) != std::u16string::npos &&
          list[i].vendor().find(kReaders[entry].vendor) != std::u16string::npos) {
        return entry;
      }
    }
  }
  return -1;
}

}  // namespace korvane
