// korvane-cli usb: one snapshot of the USB devices, the serial ports each
// one brings, and the known-reader test.
#include <iostream>

#include "device/usb_presence.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

int RunUsb(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {}, {"--sysfs", "--dev"});
  if (!parsed || !parsed->positionals.empty()) {
    std::cerr << "usage: korvane-cli usb [--sysfs DIR] [--dev DIR]\n";
    return kExitUsage;
  }
  using platform::Utf16ToUtf8;
  UsbConnDevList list;
  std::string why;
  // A sysfs that cannot be read is no list of devices: an empty one would
  // say "no reader" about a machine nobody looked at.
  if (list.Enumerate(parsed->Value("--sysfs", "/sys"), &why) < 0) {
    std::cerr << "korvane-cli usb: " << why << '\n';
    return kExitFailed;
  }
  const std::string devRoot = parsed->Value("--dev", "/dev");
  Json devices = Json::array();
  for (int i = 0; i < list.Count(); ++i) {
    Json ports = Json::array();
    for (const std::u16string& port : list.SerialPorts(i, devRoot))
      ports.push_back(Utf16ToUtf8(port));
    devices.push_back({{"id", Utf16ToUtf8(list.Id(i))},
                       {"description", Utf16ToUtf8(list[i].description())},
                       {"vendor", Utf16ToUtf8(list[i].vendor())},
                       {"product", Utf16ToUtf8(list[i].product())},
                       {"interface", Utf16ToUtf8(list[i].interface())},
                       {"ports", std::move(ports)}});
  }
  PrintJsonLine(std::cout, {{"devices", std::move(devices)}, {"reader", FindKnownReader(list)}});
  std::cout.flush();
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
