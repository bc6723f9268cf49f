/*
 * Tests UsbConnDevList and UsbConnDev against sysfs trees built in temporary folders. Enumerate
 * walks bus/usb/devices under a root and makes one entry per device with ids, plus one per
 * interface of composite devices. Each entry has an instance id built from vendor, product, an MI_
 * token for interfaces and the serial or a generated suffix. SetTokensFromId parses such ids back
 * into tokens, FindKnownReader picks a reader's index from an enumerated list, and SerialPorts
 * maps an entry to tty nodes and by-id links under a dev folder.
 */
#include "device/usb_presence.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/common/text.hpp"
#include "support/fake_usb.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// A sysfs tree of USB devices, as the kernel lays it out.
class FakeSysfs {
 public:
  // Writes the attribute files sysfs shows for a device: ids, the interface count with whitespace
  // around it, an optional product and serial, and one interface folder per interface.
  void Device(const std::string& name, const std::string& vendor, const std::string& product,
              const std::string& description, int interfaces = 1, const std::string& serial = "") {
    const fs::path entry = Devices() / name;
    fs::create_directories(entry);
    test::WriteFileBytes(entry / "idVendor", vendor + "\n");
    test::WriteFileBytes(entry / "idProduct", product + "\n");
    test::WriteFileBytes(entry / "bNumInterfaces", " " + std::to_string(interfaces) + "\n");
    if (!description.empty()) test::WriteFileBytes(entry / "product", description + "\n");
    if (!serial.empty()) test::WriteFileBytes(entry / "serial", serial + "\n");
    for (int i = 0; i < interfaces; ++i) {
      // Interface folders sit beside the device folder, named device:1.N, and their
      // bInterfaceNumber of 0N becomes the MI_0N token.
      const fs::path interface = Devices() / (name + ":1." + std::to_string(i));
      fs::create_directories(interface);
      test::WriteFileBytes(interface / "bInterfaceNumber", "0" + std::to_string(i) + "\n");
    }
  }
  fs::path Devices() const { return root_.path() / "bus" / "usb" / "devices"; }
  const fs::path& root() const { return root_.path(); }

 private:
  test::TempDir root_;
};

TEST(UsbConnDev, TokensOfAnInstanceIdentifier) {
  struct Case {
    std::u16string id, vendor, product, interface;
  };
  // Tokens are split at & and #; a later token with the same prefix overwrites an earlier one, and
  // lowercase prefixes match nothing.
  const Case cases[] = {
      {u"USB\\VID_0DB5&PID_0120\\5&1A2B3C4D&0&2", u"VID_0DB5", u"PID_0120", u""},
      {u"USB\\VID_0744&PID_001D&MI_00\\6&2F3", u"VID_0744", u"PID_001D", u"MI_00"},
      {u"USB\\vid_0744&pid_001d\\1", u"", u"", u""},          // prefixes are case-sensitive
      {u"USB\\VID_1&VID_2##PID_3", u"VID_2", u"PID_3", u""},  // the last one wins
  };
  for (const Case& c : cases) {
    UsbConnDev device;
    device.SetTokensFromId(c.id);
    EXPECT_EQ(device.vendor(), c.vendor);
    EXPECT_EQ(device.product(), c.product);
    EXPECT_EQ(device.interface(), c.interface);
  }
}

TEST(UsbConnDevList, EnumeratesSysfsAndFindsTheFirstKnownReader) {
  FakeSysfs sysfs;
  sysfs.Device("1-1", "046d", "c52b", "Receiver");
  sysfs.Device("1-2", "0db5", "0120", "Document Reader", 1, "RDR42");
  // Two interfaces make 1-3 composite, so it yields a device entry and two interface entries.
  sysfs.Device("1-3", "0744", "001d", "", 2);        // composite, no description
  fs::create_directories(sysfs.Devices() / "usb1");  // a hub without ids is left out

  UsbConnDevList list;
  // 5 = 1-1, 1-2, and 1-3 with its two interfaces; usb1 has no idVendor and is skipped.
  ASSERT_EQ(list.Enumerate(sysfs.root()), 5);
  // With a serial file the id ends in the serial; without one, a device gets 5& plus its sysfs
  // name and an interface 6& plus its folder name.
  EXPECT_EQ(list.Id(1), u"USB\\VID_0DB5&PID_0120\\RDR42");
  EXPECT_EQ(list[1].description(), u"Document Reader");
  EXPECT_EQ(list.Id(2), u"USB\\VID_0744&PID_001D\\5&1-3");
  EXPECT_EQ(list.Id(3), u"USB\\VID_0744&PID_001D&MI_00\\6&1-3:1.0");
  EXPECT_EQ(list[3].interface(), u"MI_00");
  EXPECT_EQ(list[2].description(), u"");
  // Both readers present: the one met first in enumeration order counts.
  EXPECT_EQ(FindKnownReader(list), 1);

  FakeSysfs other;
  other.Device("2-1", "0744", "001d", "Reader", 2);
  // Enumerate replaces the earlier entries: 2-1 and its two interfaces give 3, and the reader is
  // now entry 0.
  ASSERT_EQ(list.Enumerate(other.root()), 3);
  EXPECT_EQ(FindKnownReader(list), 0);

  // A root without the devices folder gives -1 and an empty list, and FindKnownReader then answers
  // -1 for no reader.
  EXPECT_EQ(list.Enumerate(sysfs.root() / "missing"), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(FindKnownReader(list), -1);
}

// The interface tokens differ, yet the objects compare equal; a different description alone makes
// them unequal.
TEST(UsbConnDev, EqualityIgnoresTheInterface) {
  UsbConnDev a, b;
  a.SetTokensFromId(u"USB\\VID_0744&PID_001D&MI_00\\x");
  b.SetTokensFromId(u"USB\\VID_0744&PID_001D&MI_01\\y");
  EXPECT_EQ(a, b);
  b.SetDescription(u"other");
  EXPECT_FALSE(a == b);
}

// Each device names the serial ports found below it in sysfs, with their
// stable links; a hub does not take the ports of the devices behind it.
TEST(UsbConnDevList, SerialPortsOfEachDeviceAndInterface) {
  // Each device hangs under the path of its parent, so the converter sits behind the hub.
  test::FakeUsb usb;
  const auto root = usb.Device("usb1", "1d6b", "0002", "");
  const auto hub = usb.Device("1-1", "05e3", "0608", "", root);
  const auto converter = usb.Device("1-1.2", "0403", "6001", "A1", hub);
  usb.SerialPort(converter, "1-1.2:1.0", "ttyUSB0");
  const auto modem = usb.Device("1-2", "0db5", "0120", "RDR42", root, 2);
  usb.SerialPort(modem, "1-2:1.0", "ttyACM0");
  const auto dual = usb.Device("1-3", "0403", "6010", "D2", root, 2);
  usb.SerialPort(dual, "1-3:1.0", "ttyUSB10");
  usb.SerialPort(dual, "1-3:1.1", "ttyUSB2");
  usb.ById("usb-FTDI_FT232R_A1-if00-port0", "ttyUSB0");
  usb.ById("usb-Reader_RDR42-if00", "ttyACM0");
  usb.ById("usb-Gone_X-if00-port0", "ttyUSB9");  // a node no device has
  usb.ById("usb-Other_Y-if00", "../ttyACM0");    // another node of that name
  // A plain file in by-id that is no link is not listed for any device.
  test::WriteFileBytes(usb.dev() / "serial" / "by-id" / "README", "");

  const std::string dev = usb.dev().string();
  const std::string byId = dev + "/serial/by-id/";
  // Hubs list no ports of the devices behind them. A device entry collects the ports of all its
  // interfaces, an interface entry only its own, and only links naming a node directly are kept.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"USB\\VID_1D6B&PID_0002\\5&usb1", {}},
      {"USB\\VID_05E3&PID_0608\\5&1-1", {}},
      {"USB\\VID_0403&PID_6001\\A1", {dev + "/ttyUSB0", byId + "usb-FTDI_FT232R_A1-if00-port0"}},
      {"USB\\VID_0DB5&PID_0120\\RDR42", {dev + "/ttyACM0", byId + "usb-Reader_RDR42-if00"}},
      {"USB\\VID_0DB5&PID_0120&MI_00\\6&1-2:1.0",
       {dev + "/ttyACM0", byId + "usb-Reader_RDR42-if00"}},
      {"USB\\VID_0DB5&PID_0120&MI_01\\6&1-2:1.1", {}},
      // In the order of their numbers, not of their names.
      {"USB\\VID_0403&PID_6010\\D2", {dev + "/ttyUSB2", dev + "/ttyUSB10"}},
      {"USB\\VID_0403&PID_6010&MI_00\\6&1-3:1.0", {dev + "/ttyUSB10"}},
      {"USB\\VID_0403&PID_6010&MI_01\\6&1-3:1.1", {dev + "/ttyUSB2"}},
  };
  UsbConnDevList list;
  // Entries are checked by id, so the test holds whatever order Enumerate lists them in.
  ASSERT_EQ(list.Enumerate(usb.sysfs()), static_cast<int>(expected.size()));
  for (int i = 0; i < list.Count(); ++i) {
    const std::string id = platform::Utf16ToUtf8(list.Id(i));
    ASSERT_TRUE(expected.contains(id)) << id;
    std::vector<std::string> ports;
    for (const std::u16string& port : list.SerialPorts(i, usb.dev()))
      ports.push_back(platform::Utf16ToUtf8(port));
    EXPECT_EQ(ports, expected.at(id)) << id;
  }
}

// A sysfs without the USB bus (no USB support) has no devices; a folder
// that is no sysfs cannot be listed.
TEST(UsbConnDevList, NoUsbBusIsNoDevicesAndNoSysfsIsAFailure) {
  test::TempDir root;
  // Only a PCI bus: with no bus/usb folder Enumerate returns 0 devices, while a missing root fails
  // with -1.
  std::filesystem::create_directories(root / "bus" / "pci");
  UsbConnDevList list;
  EXPECT_EQ(list.Enumerate(root.path()), 0);
  std::string why;
  // The optional second argument receives the unreadable path and the system's reason.
  EXPECT_EQ(list.Enumerate(root / "missing", &why), -1);
  EXPECT_EQ(why, "cannot read " + (root / "missing" / "bus" / "usb" / "devices").string() +
                     ": No such file or directory");
}

}  // namespace
}  // namespace korvane
