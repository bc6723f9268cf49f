// korvane-cli usb: one snapshot of the USB devices, the serial ports each
// one brings, and the known-reader test.
#include <iostream>
#include <memory>
#include <string>

#include "device/usb_presence.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

namespace {

int RunUsb(const std::string& sysfs, const std::string& devRoot) {
  using platform::Utf16ToUtf8;
  UsbConnDevList list;
  std::string why;
  // A sysfs that cannot be read is no list of devices: an empty one would
  // say "no reader" about a machine nobody looked at.
  if (list.Enumerate(platform::PathOfUtf8(sysfs), &why) < 0) {
    std::cerr << "korvane-cli usb: " << why << '\n';
    return kExitFailed;
  }
  Json devices = Json::array();
  for (int i = 0; i < list.Count(); ++i) {
    Json ports = Json::array();
    for (const std::u16string& port : list.SerialPorts(i, platform::PathOfUtf8(devRoot)))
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

}  // namespace

void AddUsbCommand(CommandLine& line) {
  const auto sysfs = std::make_shared<std::string>("/sys");
  const auto dev = std::make_shared<std::string>("/dev");
  CLI::App& command = line.AddCommand(
      "usb",
      "Lists the USB devices present with their serial ports and tells whether a known reader "
      "is among them.",
      "korvane-cli usb [--sysfs DIR] [--dev DIR]", [sysfs, dev] { return RunUsb(*sysfs, *dev); });
  command.add_option("--sysfs", *sysfs, "the sysfs root")->type_name("DIR")->capture_default_str();
  command.add_option("--dev", *dev, "the device folder")->type_name("DIR")->capture_default_str();
}

}  // namespace korvane::cli
