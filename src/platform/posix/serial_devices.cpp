/*
 * Lists serial device nodes under a dev folder: names with a known prefix followed by a decimal
 * number, minus ttyS ports whose sysfs type reads 0, sorted, each with the by-id links that
 * resolve to it. The dev and sysfs roots are parameters, so the walk can run over any folder tree.
 */
#include "platform/common/serial_devices.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

// The serial core's port type of a tty: 0 is a port without a UART.
bool SysfsSaysNoUart(const fs::path& sysfs, const std::string& name) {
  // A missing or unreadable type file leaves the read failed, so the port is kept.
  std::ifstream in(sysfs / "class" / "tty" / name / "type");
  int type = -1;
  return in >> type && type == 0;
}

}  // namespace

std::optional<SerialNodeName> ParseSerialNodeName(std::string_view name) {
  // "ttyS" also begins the names of other drivers' ports ("ttySAC0"),
  // which the digits turn away.
  constexpr std::pair<std::string_view, SerialFamily> kFamilies[] = {
      {"ttyUSB", SerialFamily::kUsbSerial},
      {"ttyACM", SerialFamily::kUsbModem},
      {"ttyS", SerialFamily::kUart},
  };
  for (const auto& [prefix, family] : kFamilies) {
    if (!name.starts_with(prefix)) continue;
    const std::string_view digits = name.substr(prefix.size());
    // At most nine digits, so stoul cannot overflow; a bare prefix or "ttyS1a" gives no name, and
    // the first matching prefix decides, with no later one tried.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return SerialNodeName{family, std::stoul(std::string(digits)), std::string(name)};
  }
  return std::nullopt;
}

std::vector<std::string> SerialByIdLinks(const fs::path& node, const fs::path& devRoot) {
  const fs::path byId = devRoot / "serial" / "by-id";
  std::vector<std::string> links;
  std::error_code error;
  // A missing by-id folder, or a failed step of the walk, leaves the links found so far.
  for (fs::directory_iterator it(byId, error), end; !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    const fs::path target = fs::read_symlink(it->path(), unreadable);
    if (unreadable) continue;  // not a link
    // udev's links are relative ("../../ttyUSB0").
    const fs::path named = target.is_absolute() ? target : byId / target;
    // Both sides are compared lexically only: a link whose target itself goes through another link
    // does not match.
    if (named.lexically_normal() == node.lexically_normal()) links.push_back(it->path().string());
  }
  std::sort(links.begin(), links.end());
  return links;
}

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceRoots& roots) {
  std::vector<SerialNodeName> nodes;
  std::error_code error;
  // An unreadable dev folder, or a failed step of the walk, ends the listing with the nodes found
  // so far.
  for (fs::directory_iterator it(roots.dev, error), end; !error && it != end; it.increment(error)) {
    const auto node = ParseSerialNodeName(it->path().filename().string());
    if (!node) continue;
    if (node->family == SerialFamily::kUart && SysfsSaysNoUart(roots.sysfs, node->name)) continue;
    nodes.push_back(*node);
  }
  std::sort(nodes.begin(), nodes.end());
  std::vector<SerialDevice> devices;
  for (const SerialNodeName& node : nodes) {
    const fs::path path = roots.dev / node.name;
    devices.push_back({path.string(), SerialByIdLinks(path, roots.dev)});
  }
  return devices;
}

}  // namespace korvane::platform
