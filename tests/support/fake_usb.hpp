// USB devices as the kernel shows them, for tests: a sysfs tree in which
// each device's folder holds its interfaces and the devices behind it,
// with links to devices and interfaces in bus/usb/devices; and a /dev with
// the serial nodes and their /dev/serial/by-id links.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace korvane::test {

class FakeUsb {
 public:
  std::filesystem::path sysfs() const { return root_ / "sys"; }
  std::filesystem::path dev() const { return root_ / "dev"; }

  // Device `name` ("1-1.2") below `parent` (a folder Device returned, or
  // empty for the bus), with `interfaces` interfaces "name:1.N". Returns
  // its folder.
  std::filesystem::path Device(const std::string& name, const std::string& vendor,
                               const std::string& product, const std::string& serial,
                               const std::filesystem::path& parent = {}, int interfaces = 1) {
    const std::filesystem::path folder =
        (parent.empty() ? sysfs() / "devices" / "pci0000:00" : parent) / name;
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder / "idVendor", vendor + "\n");
    WriteFileBytes(folder / "idProduct", product + "\n");
    WriteFileBytes(folder / "bNumInterfaces", " " + std::to_string(interfaces) + "\n");
    if (!serial.empty()) WriteFileBytes(folder / "serial", serial + "\n");
    Link(folder, name);
    for (int i = 0; i < interfaces; ++i) {
      const std::string interface = name + ":1." + std::to_string(i);
      std::filesystem::create_directories(folder / interface);
      WriteFileBytes(folder / interface / "bInterfaceNumber", "0" + std::to_string(i) + "\n");
      Link(folder / interface, interface);
    }
    return folder;
  }

  // Unplugs the device in `device` (a folder Device returned): it goes with
  // its interfaces, the devices behind it and their links.
  void Remove(const std::filesystem::path& device) {
    std::vector<std::filesystem::path> links;
    for (const auto& link :
         std::filesystem::directory_iterator(sysfs() / "bus" / "usb" / "devices")) {
      const std::string target = std::filesystem::read_symlink(link.path()).string();
      if (target == device.string() || target.starts_with(device.string() + "/"))
        links.push_back(link.path());
    }
    for (const auto& link : links)
      std::filesystem::remove(link);
    std::filesystem::remove_all(device);
  }

  // A serial port of interface `interface` of the device in `device`: a
  // USB serial converter's ttyUSBn (its port folder, then the tty class
  // folder) or a modem-class ttyACMn (the tty class folder only), and its
  // node in /dev.
  void SerialPort(const std::filesystem::path& device, const std::string& interface,
                  const std::string& node) {
    const std::filesystem::path port = device / interface;
    std::filesystem::create_directories(node.starts_with("ttyUSB") ? port / node / "tty" / node
                                                                   : port / "tty" / node);
    std::filesystem::create_directories(dev());
    WriteFileBytes(dev() / node, "");
  }

  // /dev/serial/by-id/NAME, a relative link to /dev/NODE as udev makes it.
  void ById(const std::string& name, const std::string& node) {
    std::filesystem::create_directories(dev() / "serial" / "by-id");
    std::filesystem::create_symlink("../../" + node, dev() / "serial" / "by-id" / name);
  }

 private:
  void Link(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path devices = sysfs() / "bus" / "usb" / "devices";
    std::filesystem::create_directories(devices);
    std::filesystem::create_directory_symlink(folder, devices / name);
  }

  TempDir root_;
};

}  // namespace korvane::test
