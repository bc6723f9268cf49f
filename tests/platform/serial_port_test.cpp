#include <errno.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/posix/posix_serial_port.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

TEST(DeviceOpenFailure, NamesTheReasonAndWhatToChangeForPermissions) {
  const DeviceAccess outsider{"dialout", false, "alice"};
  const DeviceAccess member{"dialout", true, "alice"};
  struct Case {
    int error;
    std::optional<DeviceAccess> access;
    std::string expected;
  };
  const Case cases[] = {
      {ENOENT, outsider, "cannot open /dev/ttyUSB0: No such file or directory"},
      {EACCES, outsider,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group dialout, "
       "and user alice is not in it (sudo usermod -aG dialout alice, then log in again)"},
      {EACCES, member,
       "cannot open /dev/ttyUSB0: Permission denied; /dev/ttyUSB0 belongs to the group dialout, "
       "which user alice is in, but the device's permissions refuse it"},
      {EACCES, std::nullopt, "cannot open /dev/ttyUSB0: Permission denied"},
      {EBUSY, member,
       "cannot open /dev/ttyUSB0: Device or resource busy; another program holds it"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeviceOpenFailure("/dev/ttyUSB0", c.error, c.access), c.expected) << c.error;
}

TEST(AccessOf, TheGroupOfTheDeviceAndWhetherWeAreInIt) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "port", "");
  const auto own = AccessOf(dir / "port");
  ASSERT_TRUE(own.has_value());
  const group* ours = getgrgid(getegid());
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(own->group, ours->gr_name);
  EXPECT_TRUE(own->inGroup);
  EXPECT_FALSE(own->user.empty());
  EXPECT_FALSE(AccessOf(dir / "missing").has_value());
}

TEST(AccessOf, AGroupThisUserIsNotIn) {
  const group* dialout = getgrnam("dialout");
  if (geteuid() != 0 || dialout == nullptr) GTEST_SKIP() << "needs root and a dialout group";
  gid_t groups[256];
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

}  // namespace
}  // namespace korvane::platform
