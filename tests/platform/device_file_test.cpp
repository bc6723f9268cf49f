/*
 * Checks three parts of the device layer against fixed inputs. USB port names parse either into
 * vendor and product ids with an optional serial, or into a bus and device number. A name that
 * reaches no scanner opens to null with a file-not-found error. Request and reply frames come back
 * unchanged from an encode and decode round trip, and malformed bodies are refused. The tests
 * share no state.
 */
#include "platform/common/device_file.hpp"

#include <gtest/gtest.h>

#include "platform/common/device_socket_protocol.hpp"
#include "platform/common/usb_port_name.hpp"

namespace korvane::platform {
namespace {

TEST(UsbPortName, NamesAScannerByItsIdsOrItsDeviceNode) {
  struct Case {
    const char* name;
    std::optional<UsbPortName> expected;
  };
  // Each id needs exactly four hex digits, in either case. A trailing colon with an empty serial,
  // a three-digit id, a missing product id or a non-hex digit all fail. A device node path gives
  // bus and device numbers with zero ids, and the -1 pair marks that no node was named; device 000
  // and a non-numeric part fail.
  const Case cases[] = {
      {"usb:04b8:0142", UsbPortName{0x04B8, 0x0142, "", -1, -1}},
      {"usb:04B8:0142:A1B2C3", UsbPortName{0x04B8, 0x0142, "A1B2C3", -1, -1}},
      {"usb:04b8:0142:", std::nullopt},
      {"usb:4b8:0142", std::nullopt},
      {"usb:04b8", std::nullopt},
      {"usb:04g8:0142", std::nullopt},
      {"/dev/bus/usb/001/007", UsbPortName{0, 0, "", 1, 7}},
      {"/dev/bus/usb/001/000", std::nullopt},
      {"/dev/bus/usb/1/x", std::nullopt},
      {"/dev/usb/scanner0", std::nullopt},
      {"\\\\.\\Usbscan0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseUsbPortName(c.name), c.expected);
  }
}

TEST(DeviceFile, ANameThatNamesNoScannerIsNotFound) {
  for (const char* name : {"/nonexistent/scanner.sock", "COM1", "usb:ffff:fffe", ""}) {
    SCOPED_TRACE(name);
    // Starting from success shows that OpenDeviceFile itself sets the not-found error.
    std::uint32_t error = kErrorSuccess;
    EXPECT_EQ(OpenDeviceFile(name, error), nullptr);
    EXPECT_EQ(error, kErrorFileNotFound);
  }
}

TEST(DeviceSocketProtocol, FramesCarryRequestsAndRepliesWhole) {
  DeviceRequest request;
  request.kind = DeviceRequestKind::kControl;
  request.code = kIoctlWriteRegisters;
  request.input = {1, 0, 3, 0, 0xA5};
  request.outputSize = 7;
  std::vector<std::uint8_t> frame = EncodeRequestFrame(0x01020304, request);
  // The decoders are given the frame without its first four bytes.
  const auto decoded = DecodeRequestFrame({frame.begin() + 4, frame.end()});
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->sequence, 0x01020304u);
  EXPECT_EQ(decoded->request.kind, request.kind);
  EXPECT_EQ(decoded->request.code, request.code);
  EXPECT_EQ(decoded->request.input, request.input);
  EXPECT_EQ(decoded->request.outputSize, 7u);

  DeviceReply reply;
  reply.error = kErrorGenFailure;
  reply.transferred = 1;
  reply.output = {0x10};
  frame = EncodeReplyFrame(9, reply);
  const auto back = DecodeReplyFrame({frame.begin() + 4, frame.end()});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sequence, 9u);
  EXPECT_EQ(back->reply.error, reply.error);
  EXPECT_EQ(back->reply.transferred, 1u);
  EXPECT_EQ(back->reply.output, reply.output);

  // Bodies too short for their fields, or of an unknown kind, are refused.
  EXPECT_FALSE(DecodeRequestFrame(std::vector<std::uint8_t>(12)));
  // The body is one byte longer than the 12 refused above, so here the refusal rests on the value
  // 3 at offset 4, the request kind.
  std::vector<std::uint8_t> unknownKind(13);
  unknownKind[4] = 3;
  EXPECT_FALSE(DecodeRequestFrame(unknownKind));
  EXPECT_FALSE(DecodeReplyFrame(std::vector<std::uint8_t>(11)));
}

}  // namespace
}  // namespace korvane::platform
