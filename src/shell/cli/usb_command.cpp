// korvane-cli usb: one snapshot of the USB devices and the known-reader test.
#include <iostream>
#include <memory>
#include <string>

#include "device/usb_presence.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

namespace {

int RunUsb(const std::string& sysfs) {
  using platform::Utf16ToUtf8;
  UsbConnDevList list;
  list.Enumerate(sysfs);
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

}  // namespace

void AddUsbCommand(CommandLine& line) {
  const auto sysfs = std::make_shared<std::string>("/sys");
  CLI::App& command = line.AddCommand(
      "usb", "Lists the USB devices present and tells whether a known reader is among them.",
      "korvane-cli usb [--sysfs DIR]", [sysfs] { return RunUsb(*sysfs); });
  command.add_option("--sysfs", *sysfs, "the sysfs root")->type_name("DIR")->capture_default_str();
}

}  // namespace korvane::cli
