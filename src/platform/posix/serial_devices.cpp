#include "platform/common/serial_devices.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <tuple>

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

// The families of serial nodes, in the order they are listed.
constexpr std::array<const char*, 3> kFamilies = {"ttyS", "ttyUSB", "ttyACM"};

struct NodeName {
  size_t family;
  unsigned long number;
  std::string name;
  bool operator<(const NodeName& other) const {
    return std::tie(family, number) < std::tie(other.family, other.number);
  }
};

// "ttyUSB12" as (1, 12); nullopt for any other name.
std::optional<NodeName> NodeNameOf(const std::string& name) {
  for (size_t family = 0; family < kFamilies.size(); ++family) {
    const std::string_view prefix = kFamilies[family];
    if (!name.starts_with(prefix)) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;  // "ttyS" also begins "ttySAC0" and the like
    return NodeName{family, std::stoul(digits), name};
  }
  return std::nullopt;
}

// The serial core's port type of a tty: 0 is a port without a UART.
bool SysfsSaysNoUart(const fs::path& sysfs, const std::string& name) {
  std::ifstream in(sysfs / "class" / "tty" / name / "type");
  int type = -1;
  return in >> type && type == 0;
}

}  // namespace

std::vector<std::string> SerialByIdLinks(const fs::path& node, const fs::path& devRoot) {
  const fs::path byId = devRoot / "serial" / "by-id";
  std::vector<std::string> links;
  std::error_code error;
  for (fs::directory_iterator it(byId, error), end; !error && it != end; it.increment(error)) {
    std::error_code unreadable;
    const fs::path target = fs::read_symlink(it->path(), unreadable);
    if (unreadable) continue;  // not a link
    // udev's links are relative ("../../ttyUSB0").
    const fs::path named = target.is_absolute() ? target : byId / target;
    if (named.lexically_normal() == node.lexically_normal()) links.push_back(it->path().string());
  }
  std::sort(links.begin(), links.end());
  return links;
}

std::vector<SerialDevice> ListSerialDevices(const SerialDeviceRoots& roots) {
  std::vector<NodeName> nodes;
  std::error_code error;
  for (fs::directory_iterator it(roots.dev, error), end; !error && it != end; it.increment(error)) {
    const auto node = NodeNameOf(it->path().filename().string());
    if (!node) continue;
    if (kFamilies[node->family] == std::string_view("ttyS") &&
        SysfsSaysNoUart(roots.sysfs, node->name))
      continue;
    nodes.push_back(*node);
  }
  std::sort(nodes.begin(), nodes.end());
  std::vector<SerialDevice> devices;
  for (const NodeName& node : nodes) {
    const fs::path path = roots.dev / node.name;
    devices.push_back({path.string(), SerialByIdLinks(path, roots.dev)});
  }
  return devices;
}

}  // namespace korvane::platform
