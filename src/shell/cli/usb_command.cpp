// korvane-cli usb: one snapshot of the USB devices and the known-reader test.
#include <iostream>

#include "device/usb_presence.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

int RunUsb(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {}, {"--sysfs"});
  if (!parsed || !parsed->positionals.empty()) {
    std::cerr << "usage: korvane-cli usb [--sysfs DIR]\n";
    return kExitUsage;
  }
  using platform::Utf16ToUtf8;
  UsbConnDevList list;
  list.Enumerate(parsed->Value("--sysfs", "/sys"));
  Json devices = Json::array();
  for (int i = 0; i < list.Count(); ++i) {
    devices.push_back({{"id", Utf16ToUtf8(list.Id(i))},
                       {"description", Utf16ToUtf8(list[i].description())},
                       {"vendor", Utf16ToUtf8(list[i].vendor())},
                       {"product", Utf16ToUtf8(list[i].product())},
                       {"interface", Utf16ToUtf8(list[i].interface())}});
  }
  PrintJsonLine(std::cout, {{"devices", std::move(devices)}, {"reader", FindKnownReader(list)}});
  std::cout.flush();
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
