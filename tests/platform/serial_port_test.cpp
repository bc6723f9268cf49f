/*
 * Checks the messages and helpers of the POSIX serial port. DeviceOpenFailure turns an open error
 * and an optional DeviceAccess into text that says what to change. AccessOf reads a device file's
 * group, whether the user is in it and whether the group may read and write. Open names a path
 * that is no serial port. ResolvePortName maps a COM name through a port map found via
 * KORVANE_PORT_MAP, XDG_CONFIG_HOME or ~/.config, and otherwise to /dev/ttyS(n-1).
 */
#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/posix/posix_serial_port.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

// Every message starts with "cannot open <path>: " and the system's text for the error. EACCES
// adds advice chosen from the access, and EBUSY adds that another program holds the device.
TEST(DeviceOpenFailure, NamesTheReasonAndWhatToChangeForPermissions) {
  const DeviceAccess outsider{.group = "dialout", .user = "alice"};
  const DeviceAccess member{.group = "dialout", .inGroup = true, .user = "alice"};
  // listedInGroup without inGroup: the user is listed in the group but does not have it in this
  // login, so the advice is to log in again.
  const DeviceAccess addedLately{.group = "dialout", .listedInGroup = true, .user = "alice"};
  // groupMayUse false: joining the group would not help, so no usermod advice is given.
  const DeviceAccess ownerOnly{.group = "root", .groupMayUse = false, .user = "alice"};
  struct Case {
    int error;
    std::optional<DeviceAccess> access;
    std::string expected;
  };
  const Case cases[] = {
      {ENOENT, outsider, "cannot open /dev/ttyUSB0: No such file or directory"},
      {EACCES, outsider,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group dialout, "
       "and user alice is not in it: sudo usermod -aG dialout alice, then log in again"},
      {EACCES, member,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group dialout, "
       "which user alice is in, but the device's permissions refuse it"},
      {EACCES, addedLately,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group dialout, "
       "which user alice was added to after this login began: log out and in again"},
      // Joining the group would not help here.
      {EACCES, ownerOnly,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group root, "
       "which its permissions do not let read and write it"},
      {EACCES, std::nullopt,
       "cannot open /dev/ttyUSB0: Permission denied; the user must be in the group that owns the "
       "device, usually dialout"},
      {EBUSY, member,
       "cannot open /dev/ttyUSB0: Device or resource busy; another program holds it"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceOpenFailure("/dev/ttyUSB0", c.error, c.access), c.expected) << c.error;
}

// A port setting that names something else (a file, a folder) is told
// with its name, as the message beside "Check Control Panel Settings".
TEST(SerialPort, WhatIsNoSerialPortIsToldByName) {
  // A file that opens but fails the serial ioctl is "no serial port" with ENOTTY's text; a folder
  // already fails at open, with EISDIR.
  test::TempDir dir;
  test::WriteFileBytes(dir / "passwd", "root:x:0:0\n");
  struct Case {
    std::filesystem::path port;
    std::string told;
  };
  const Case cases[] = {
      {dir / "passwd",
       (dir / "passwd").string() + " is no serial port: Inappropriate ioctl for device"},
      {"/dev/null", "/dev/null is no serial port: Inappropriate ioctl for device"},
      {dir.path(), "cannot open " + dir.path().string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    const auto port = CreateSerialPort();
    std::string error;
    EXPECT_FALSE(port->Open(c.port.string(), error));
    EXPECT_EQ(error, c.told);
    // A failed Open leaves no port open.
    EXPECT_FALSE(port->IsOpen());
  }
}

// The test expects the new file's group to be the one of getegid. With mode 0660 the group may
// read and write; with 0640 it may only read, so groupMayUse is false.
TEST(AccessOf, TheGroupOfTheDeviceAndWhetherWeAreInIt) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "port", "");
  ASSERT_EQ(chmod((dir / "port").c_str(), 0660), 0);
  const auto own = AccessOf(dir / "port");
  ASSERT_TRUE(own.has_value());
  const group* ours = getgrgid(getegid());
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(own->group, ours->gr_name);
  EXPECT_TRUE(own->inGroup);
  EXPECT_TRUE(own->groupMayUse);
  EXPECT_FALSE(own->user.empty());
  ASSERT_EQ(chmod((dir / "port").c_str(), 0640), 0);
  EXPECT_FALSE(AccessOf(dir / "port")->groupMayUse);
  // A file that does not exist gives no access information at all.
  EXPECT_FALSE(AccessOf(dir / "missing").has_value());
}

// Needs a dialout group that the effective user is not in, and root to give the file to it;
// otherwise the test is skipped.
TEST(AccessOf, AGroupThisUserIsNotIn) {
  const group* dialout = getgrnam("dialout");
  if (geteuid() != 0 || dialout == nullptr) GTEST_SKIP() << "needs root and a dialout group";
  gid_t groups[256];
  // getgroups returns -1 on failure, and max with 0 turns that into an empty list.
  const int count = std::max(getgroups(256, groups), 0);
  if (dialout->gr_gid == getegid() ||
      std::find(groups, groups + count, dialout->gr_gid) != groups + count) {
    GTEST_SKIP() << "this user is in dialout";
  }
  test::TempDir dir;
  test::WriteFileBytes(dir / "port", "");
  // Only root may give a file to a group it is not in.
  ASSERT_EQ(chown((dir / "port").c_str(), static_cast<uid_t>(-1), dialout->gr_gid), 0);
  const auto access = AccessOf(dir / "port");
  ASSERT_TRUE(access.has_value());
  EXPECT_EQ(access->group, "dialout");
  EXPECT_FALSE(access->inGroup);
}

// The user's port map follows the XDG base directory rules; the
// environment's map replaces every other.
TEST(ResolvePortName, FindsTheUsersPortMapWhereXdgSaysItIs) {
  test::TempDir dir;
  // Writes where/korvane/ports mapping COM3 to the given device.
  const auto map = [&dir](const std::string& where, const std::string& device) {
    std::filesystem::create_directories(dir / where / "korvane");
    test::WriteFileBytes(dir / where / "korvane" / "ports", "COM3=" + device + "\n");
  };
  map("xdg", "/dev/ttyUSB1");
  map("home/.config", "/dev/ttyUSB2");
  test::WriteFileBytes(dir / "env-map", "COM3=/dev/ttyACM0\n");
  struct Case {
    const char* what;
    std::optional<std::string> portMap, xdgConfigHome;
    std::string expected;
  };
  const std::string root = dir.path().string();
  // An absolute XDG_CONFIG_HOME is used; an unset, empty or relative one falls back to
  // $HOME/.config. When the absolute one has no map, ~/.config is not read and COM3 becomes
  // /dev/ttyS2 (3 − 1). KORVANE_PORT_MAP wins over both.
  const Case cases[] = {
      {"XDG_CONFIG_HOME", std::nullopt, root + "/xdg", "/dev/ttyUSB1"},
      {"~/.config without XDG_CONFIG_HOME", std::nullopt, std::nullopt, "/dev/ttyUSB2"},
      {"~/.config when XDG_CONFIG_HOME is empty", std::nullopt, "", "/dev/ttyUSB2"},
      {"~/.config when XDG_CONFIG_HOME is relative", std::nullopt, "xdg", "/dev/ttyUSB2"},
      {"no map in XDG_CONFIG_HOME: /dev/ttyS(n-1)", std::nullopt, root + "/empty", "/dev/ttyS2"},
      {"KORVANE_PORT_MAP first", root + "/env-map", root + "/xdg", "/dev/ttyACM0"},
  };
  // HOME points into the temp folder, so ~/.config is home/.config there.
  const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", (dir / "home").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A missing value unsets the variable, so a value from the previous case cannot leak into this
    // one.
    const auto set = [](const char* name, const std::optional<std::string>& value) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    };
    set("KORVANE_PORT_MAP", c.portMap);
    set("XDG_CONFIG_HOME", c.xdgConfigHome);
    EXPECT_EQ(ResolvePortName("COM3"), std::filesystem::path(c.expected));
  }
  unsetenv("KORVANE_PORT_MAP");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

// A port map as people write it: blanks around "=", Windows line ends, a
// name in another case. COM names are case-blind, as the system's are.
TEST(ResolvePortName, APortMapReadsAsItIsMeant) {
  test::TempDir dir;
  // Covers a comment line, CRLF line ends, blanks and a tab around "=", a lowercase name, and an
  // entry with no device.
  test::WriteFileBytes(dir / "ports",
                       "# the desk's readers\r\n"
                       "  COM3 = /dev/ttyUSB7 \r\n"
                       "com4=\t/dev/serial/by-id/usb-reader\r\n"
                       "COM6=\r\n");
  setenv("KORVANE_PORT_MAP", (dir / "ports").c_str(), 1);
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> expected;
  };
  // COM5 is not in the map and COM6 has no device, so both fall back to /dev/ttyS(n-1): 4 and 5.
  // "COMX" has no number and gives nothing.
  const Case cases[] = {
      {"COM3", "/dev/ttyUSB7"}, {"Com3", "/dev/ttyUSB7"}, {"COM4", "/dev/serial/by-id/usb-reader"},
      {"com5", "/dev/ttyS4"},  // not in the map
      {"COM6", "/dev/ttyS5"},  // no device given
      {"COMX", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolvePortName(c.name), c.expected) << c.name;
  unsetenv("KORVANE_PORT_MAP");
}

}  // namespace
}  // namespace korvane::platform
