/*
 * Builds a fake sysfs and /dev tree holding one USB device with a serial interface and a by-id
 * link, then runs korvane-cli usb against both roots. The test compares the whole JSON line: the
 * device id built from vendor, product and instance, the description from the product file, and
 * both port paths, the node first and then the link. A stray argument must give the usage exit
 * code 2.
 */
#include <gtest/gtest.h>

#include "support/fake_usb.hpp"
#include "support/process.hpp"

namespace korvane {
namespace {

// The reader with the port the operator should configure: its node and the
// stable link that names it.
TEST(UsbCommand, PrintsTheDevicesTheirPortsAndTheKnownReader) {
  test::FakeUsb usb;
  const auto reader = usb.Device("3-1", "0db5", "0120", "5&1A2B3C4D&0&2");
  test::WriteFileBytes(reader / "product", "Passport Reader\n");
  usb.SerialPort(reader, "3-1:1.0", "ttyUSB0");
  usb.ById("usb-Reader_Passport_Reader_5-if00-port0", "ttyUSB0");
  const auto result =
      test::RunProcess(test::BuiltProgram("korvane-cli"),
                       {"usb", "--sysfs", usb.sysfs().string(), "--dev", usb.dev().string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string dev = usb.dev().string();
  EXPECT_EQ(result.out,
            "{\"devices\": [{\"id\": \"USB\\\\VID_0DB5&PID_0120\\\\5&1A2B3C4D&0&2\", "
            "\"description\": \"Passport Reader\", \"vendor\": \"VID_0DB5\", \"product\": "
            "\"PID_0120\", \"interface\": \"\", \"ports\": [\"" +
                dev + "/ttyUSB0\", \"" + dev +
                "/serial/by-id/usb-Reader_Passport_Reader_5-if00-port0\"]}], \"reader\": 1}\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(test::RunProcess(test::BuiltProgram("korvane-cli"), {"usb", "x"}).exitCode, 2);
}

}  // namespace
}  // namespace korvane
