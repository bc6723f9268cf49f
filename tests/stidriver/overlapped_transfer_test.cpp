/*
 * Tests OverlappedTransfer directly on a device file opened on the simulated scanner's socket,
 * with no device object in between. One test holds the simulator's replies so that a write
 * outlives a 50 ms wait, then checks that the late answer of the abandoned transfer is not taken
 * for the next request's. The other turns two device failures, an unknown control code and a
 * scanner that went away, into the expected HRESULT and last error. Write and ReadOne build the
 * two request shapes the tests send.
 */
#include "stidriver/overlapped_transfer.hpp"

#include <gtest/gtest.h>

#include "scanner_sim.hpp"
#include "support/temp_dir.hpp"

namespace korvane::stidriver {
namespace {

using namespace korvane::platform;
using Counts = tools::ScannerSim::Counts;

DeviceRequest Write(std::vector<std::uint8_t> bytes) {
  DeviceRequest request;
  request.kind = DeviceRequestKind::kWrite;
  request.input = std::move(bytes);
  return request;
}

DeviceRequest ReadOne() {
  DeviceRequest request;
  request.kind = DeviceRequestKind::kRead;
  request.outputSize = 1;
  return request;
}

TEST(OverlappedTransfer, ATransferTheDeviceDoesNotFinishInTimeIsCancelledAndItsAnswerDropped) {
  test::TempDir folder;
  tools::ScannerSim scanner(folder / "scanner.sock");
  ASSERT_TRUE(scanner.Serving()) << scanner.Error();
  std::uint32_t error = 0;
  const auto file = OpenDeviceFile((folder / "scanner.sock").string(), error);
  ASSERT_NE(file, nullptr) << error;

  // Status 0x04 before the held write and 0x00 after it give the two answers different values, so
  // reading 0x00 at the end shows the stale reply was dropped.
  scanner.SetStatus(0x04);
  scanner.HoldReplies(true);
  DeviceReply reply;
  std::uint32_t lastError = 0;
  OVERLAPPED overlapped;
  // With replies held, the 50 ms limit runs out first: the call returns E_FAIL and leaves
  // kErrorIoPending as the last error.
  EXPECT_EQ(OverlappedTransfer(*file, Write({0x01, 0x07, 0x00, 0x01}), &overlapped, lastError,
                               reply, std::chrono::milliseconds(50)),
            E_FAIL);
  EXPECT_EQ(lastError, kErrorIoPending);
  // Waits until the simulator has taken the abandoned request before replies are released, so its
  // late answer really is sent and must then be thrown away.
  ASSERT_TRUE(scanner.WaitUntil([](const Counts& c) { return c.statusQueries == 1; }));
  scanner.HoldReplies(false);

  // The late answer of the abandoned write must not pass for the next one's.
  scanner.SetStatus(0x00);
  ASSERT_EQ(
      OverlappedTransfer(*file, Write({0x01, 0x07, 0x00, 0x01}), &overlapped, lastError, reply),
      S_OK);
  // InternalHigh holds the 4 bytes written.
  EXPECT_EQ(overlapped.InternalHigh, 4u);
  ASSERT_EQ(OverlappedTransfer(*file, ReadOne(), nullptr, lastError, reply), S_OK);
  EXPECT_EQ(reply.output, std::vector<std::uint8_t>{0x00});
}

TEST(OverlappedTransfer, DeviceErrorsBecomeResultsAndTheLastError) {
  struct Case {
    const char* what;
    bool scannerGone;
    DeviceRequest request;
    HRESULT result;
    std::uint32_t error;
  };
  DeviceRequest unknown;
  unknown.kind = DeviceRequestKind::kControl;
  unknown.code = 0x80002999;
  const Case cases[] = {
      {"an unknown control code", false, unknown, static_cast<HRESULT>(0x80070001),
       kErrorInvalidFunction},
      {"a scanner that went away", true, ReadOne(), static_cast<HRESULT>(0x8007048F),
       kErrorDeviceNotConnected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    auto scanner = std::make_unique<tools::ScannerSim>(folder / "scanner.sock");
    std::uint32_t error = 0;
    const auto file = OpenDeviceFile((folder / "scanner.sock").string(), error);
    ASSERT_NE(file, nullptr);
    // Destroying the simulator after the file has opened leaves a file with no scanner behind it,
    // which must give 0x8007048F and kErrorDeviceNotConnected.
    if (c.scannerGone) scanner.reset();
    DeviceReply reply;
    std::uint32_t lastError = 0;
    EXPECT_EQ(OverlappedTransfer(*file, c.request, nullptr, lastError, reply), c.result);
    EXPECT_EQ(lastError, c.error);
  }
}

}  // namespace
}  // namespace korvane::stidriver
