/*
 * Checks serial port discovery over a fake /dev and /sys built in a temp folder. ListSerialDevices
 * keeps the ttyS, ttyUSB and ttyACM nodes whose names ParseSerialNodeName accepts, drops the ttyS
 * nodes whose sysfs type is 0, orders the rest by family and then by number, and gives each its
 * by-id links. SerialByIdLinks finds the links in serial/by-id that point to one node, whichever
 * way its path is spelled and even when the node is gone.
 */
#include "platform/common/serial_devices.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

// A /dev and a /sys as a machine with two built-in ports (one of them a
// UART), a ttyS node without sysfs, two USB adapters and a modem has them.
class SerialDevicesTest : public ::testing::Test {
 protected:
  // The nodes are empty regular files and the links are real symlinks, so the code under test
  // works on plain filesystem entries.
  void SetUp() override {
    fs::create_directories(byId);
    // Also holds names that must not be listed (ttySAC0, tty0, ttyUSB, ttyprintk, console), so the
    // listing has to filter by name.
    for (const char* node : {"ttyS0", "ttyS1", "ttyS10", "ttyS2", "ttySAC0", "ttyUSB10", "ttyUSB2",
                             "ttyACM0", "tty0", "ttyUSB", "ttyprintk", "console"})
      test::WriteFileBytes(dev / node, "");
    // Two relative links to one node, to check that a node can carry several links.
    fs::create_symlink("../../ttyUSB2", byId / "usb-FTDI_FT232R_A12345-if00-port0");
    fs::create_symlink("../../ttyUSB2", byId / "usb-Alias_Of_The_Same-if00");
    // An absolute link, next to the relative ones above.
    fs::create_symlink(dev / "ttyACM0", byId / "usb-Modem_0001-if00");
    // Dangles: ttyUSB9 is not among the nodes.
    fs::create_symlink("../../ttyUSB9", byId / "usb-Unplugged-if00-port0");
    // A regular file among the links, which must be skipped.
    test::WriteFileBytes(byId / "README", "not a link");
    // ttyS0 has type 4 and is kept; ttyS1 and ttyS2 have type 0 and are dropped. ttyS2's "0" has
    // no newline, so the trailing newline must not matter.
    for (const auto& [node, type] : {std::pair{"ttyS0", "4\n"}, {"ttyS1", "0\n"}, {"ttyS2", "0"}}) {
      fs::create_directories(sys / "class" / "tty" / node);
      test::WriteFileBytes(sys / "class" / "tty" / node / "type", type);
    }
  }

  // Declared first, because members are initialised in declaration order and dev and sys are built
  // from root.
  test::TempDir root;
  const fs::path dev = root / "dev";
  const fs::path sys = root / "sys";
  const fs::path byId = dev / "serial" / "by-id";
};

// The order is family first, then number: ttyS0 before ttyS10, and ttyUSB2 before ttyUSB10
// although "ttyUSB10" sorts first as text. The links of ttyUSB2 come in name order.
TEST_F(SerialDevicesTest, ListsThePortsPresentWithTheirByIdLinks) {
  const auto devices = ListSerialDevices({.dev = dev, .sysfs = sys});
  struct Expected {
    std::string path;
    std::vector<std::string> links;
  };
  const Expected expected[] = {
      // ttyS1 and ttyS2 have no UART; ttyS10 has no word from sysfs.
      {"ttyS0", {}},
      {"ttyS10", {}},
      {"ttyUSB2", {"usb-Alias_Of_The_Same-if00", "usb-FTDI_FT232R_A12345-if00-port0"}},
      {"ttyUSB10", {}},
      {"ttyACM0", {"usb-Modem_0001-if00"}},
  };
  ASSERT_EQ(devices.size(), std::size(expected));
  for (size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i].path, (dev / expected[i].path).string());
    std::vector<std::string> links;
    for (const std::string& link : expected[i].links)
      links.push_back((byId / link).string());
    EXPECT_EQ(devices[i].byIdLinks, links) << devices[i].path;
  }
}

// Without sysfs nothing says whether a ttyS has a UART, so all four are kept: ttyS0, 1, 2 and 10.
TEST_F(SerialDevicesTest, WithoutSysfsEveryBuiltInPortIsKept) {
  std::vector<std::string> paths;
  for (const SerialDevice& device : ListSerialDevices({.dev = dev, .sysfs = root / "no-sys"}))
    paths.push_back(fs::path(device.path).filename().string());
  EXPECT_THAT(paths, ::testing::ElementsAre("ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB2",
                                            "ttyUSB10", "ttyACM0"));
}

// Each expected link is a full path under byId, as SerialByIdLinks returns it.
TEST_F(SerialDevicesTest, ByIdLinksOfANode) {
  struct Case {
    fs::path node;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {dev / "ttyUSB2", {"usb-Alias_Of_The_Same-if00", "usb-FTDI_FT232R_A12345-if00-port0"}},
      // The same node however its path is spelled.
      {dev / "serial" / ".." / "ttyACM0", {"usb-Modem_0001-if00"}},
      // A link to a node that is gone still names it.
      {dev / "ttyUSB9", {"usb-Unplugged-if00-port0"}},
      {dev / "ttyUSB10", {}},
      {dev / "README", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> links;
    for (const std::string& link : c.links)
      links.push_back((byId / link).string());
    EXPECT_EQ(SerialByIdLinks(c.node, dev), links) << c.node;
  }
}

// Leading zeros are accepted and dropped from the number ("ttyUSB007" gives 7) while the name is
// kept as written. Nine digits parse; ten do not.
TEST(SerialDevices, NodeNamesTakenApart) {
  struct Case {
    const char* name;
    std::optional<SerialNodeName> expected;
  };
  const Case cases[] = {
      {"ttyS0", SerialNodeName{SerialFamily::kUart, 0, "ttyS0"}},
      {"ttyUSB12", SerialNodeName{SerialFamily::kUsbSerial, 12, "ttyUSB12"}},
      {"ttyACM3", SerialNodeName{SerialFamily::kUsbModem, 3, "ttyACM3"}},
      {"ttyUSB007", SerialNodeName{SerialFamily::kUsbSerial, 7, "ttyUSB007"}},
      {"ttyUSB999999999", SerialNodeName{SerialFamily::kUsbSerial, 999999999, "ttyUSB999999999"}},
      {"ttyUSB1234567890", std::nullopt},  // more digits than any kernel gives
      {"ttySAC0", std::nullopt},
      {"ttyS", std::nullopt},
      {"ttyUSB1a", std::nullopt},
      {"tty0", std::nullopt},
      {"xttyS0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseSerialNodeName(c.name), c.expected) << c.name;
  // Listed by family, then by number rather than by name.
  EXPECT_LT(*ParseSerialNodeName("ttyS10"), *ParseSerialNodeName("ttyUSB0"));
  EXPECT_LT(*ParseSerialNodeName("ttyUSB10"), *ParseSerialNodeName("ttyACM0"));
  EXPECT_LT(*ParseSerialNodeName("ttyUSB2"), *ParseSerialNodeName("ttyUSB10"));
}

// A /dev that does not exist gives empty results, not an error.
TEST(SerialDevices, AMissingDevFolderHasNoPorts) {
  test::TempDir root;
  EXPECT_TRUE(ListSerialDevices({.dev = root / "dev", .sysfs = root / "sys"}).empty());
  EXPECT_TRUE(SerialByIdLinks(root / "dev" / "ttyUSB0", root / "dev").empty());
}

}  // namespace
}  // namespace korvane::platform
