#include "device/usb_presence.hpp"

#include <gtest/gtest.h>

#include "support/fake_sysfs.hpp"

namespace korvane {
namespace {

using test::FakeSysfs;
namespace fs = std::filesystem;

TEST(UsbConnDev, TokensOfAnInstanceIdentifier) {
  struct Case {
    std::u16string id, vendor, product, interface;
  };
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
  sysfs.Device("1-3", "0744", "001d", "", 2);        // composite, no description
  fs::create_directories(sysfs.Devices() / "usb1");  // a hub without ids is left out

  UsbConnDevList list;
  ASSERT_EQ(list.Enumerate(sysfs.root()), 5);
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
  ASSERT_EQ(list.Enumerate(other.root()), 3);
  EXPECT_EQ(FindKnownReader(list), 0);

  EXPECT_EQ(list.Enumerate(sysfs.root() / "missing"), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(FindKnownReader(list), -1);
}

TEST(UsbConnDev, EqualityIgnoresTheInterface) {
  UsbConnDev a, b;
  a.SetTokensFromId(u"USB\\VID_0744&PID_001D&MI_00\\x");
  b.SetTokensFromId(u"USB\\VID_0744&PID_001D&MI_01\\y");
  EXPECT_EQ(a, b);
  b.SetDescription(u"other");
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace korvane
