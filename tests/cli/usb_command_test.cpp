#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

TEST(UsbCommand, PrintsTheDevicesAndTheKnownReader) {
  test::TempDir sysfs;
  const auto device = sysfs / "bus/usb/devices/3-1";
  std::filesystem::create_directories(device);
  test::WriteFileBytes(device / "idVendor", "0db5\n");
  test::WriteFileBytes(device / "idProduct", "0120\n");
  test::WriteFileBytes(device / "serial", "5&1A2B3C4D&0&2\n");
  test::WriteFileBytes(device / "product", "Passport Reader\n");
  const auto result = test::RunProcess(test::BuiltProgram("korvane-cli"),
                                       {"usb", "--sysfs", sysfs.path().string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(
      result.out,
      "{\"devices\": [{\"id\": \"USB\\\\VID_0DB5&PID_0120\\\\5&1A2B3C4D&0&2\", "
      "\"description\": \"Passport Reader\", \"vendor\": \"VID_0DB5\", \"product\": \"PID_0120\", "
      "\"interface\": \"\"}], \"reader\": 1}\n");

  const auto none = test::RunProcess(test::BuiltProgram("korvane-cli"),
                                     {"usb", "--sysfs", (sysfs / "none").string()});
  EXPECT_EQ(nlohmann::json::parse(none.out)["reader"], -1);
  EXPECT_EQ(test::RunProcess(test::BuiltProgram("korvane-cli"), {"usb", "x"}).exitCode, 2);
}

}  // namespace
}  // namespace korvane
