/*
 * Tests the device object through its device interface against the fixture's simulated scanner.
 * Each object comes either fresh from the class factory (NewDevice) or already initialised on the
 * scanner's socket (OpenDevice). The tests check the state rules the object keeps, such as
 * refusing scanner traffic until Initialize has opened a port. They also check how it turns the
 * scanner's answers into results, status fields and a last error: the status register, the channel
 * information, register contents and unknown control codes. The last test uses two objects on two
 * threads to show that the device lock is shared between objects rather than held by each one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "driver_fixture.hpp"
#include "platform/common/named_mutex.hpp"
#include "stidriver/velmora_wia_device.hpp"

namespace korvane::stidriver::test {
namespace {

using namespace korvane::platform;

// Result that every raw transfer, escape and reset is expected to give while no port is open; kept
// as an HRESULT so it compares directly with the interface's return values.
const HRESULT kNotReady = static_cast<HRESULT>(0x80070015);

// Adds nothing to the fixture; it only groups these tests under one name.
class DeviceObject : public DriverFixture {};

TEST_F(DeviceObject, EveryDeviceOperationIsRefusedUntilTheDeviceIsOpen) {
  struct Case {
    const char* what;
    bool initialiseOnMissingPort;
  };
  // Two ways of being unopened: an object that was never initialised, and one whose Initialize
  // failed on a path in the temporary folder that does not exist. Both must refuse in the same
  // way.
  for (const Case c : {Case{"before Initialize", false}, Case{"after a failed open", true}}) {
    SCOPED_TRACE(c.what);
    TestDeviceControl missing((folder_ / "no-such-scanner").string());
    IStiUSD* device = NewDevice();
    if (c.initialiseOnMissingPort) {
      // The failed open returns 0x80070002 and keeps 2 as its last error, so the result and the
      // last error carry the same code.
      EXPECT_EQ(device->Initialize(&missing, 0x0102, &parameters_),
                static_cast<HRESULT>(0x80070002));
      std::uint32_t error = 0;
      EXPECT_EQ(device->GetLastError(&error), S_OK);
      EXPECT_EQ(error, 2u);
    }
    std::uint8_t byte = 0;
    std::uint32_t count = 1;
    // Real one-byte buffers are passed, so the device state is the only thing that differs from a
    // working call.
    IO_BLOCK block;
    block.uLength = 1;
    block.pbyData = &byte;
    EXPECT_EQ(device->RawReadData(&byte, &count, nullptr), kNotReady);
    EXPECT_EQ(device->RawWriteData(&byte, 1, nullptr), kNotReady);
    EXPECT_EQ(device->RawReadCommand(&block, &count, nullptr), kNotReady);
    EXPECT_EQ(device->RawWriteCommand(&block, 1, nullptr), kNotReady);
    EXPECT_EQ(device->Escape(kIoctlResetPipe, nullptr, 0, nullptr, 0, nullptr), kNotReady);
    EXPECT_EQ(device->DeviceReset(), kNotReady);
    device->Release();
  }
  // No case may have sent the scanner a single request, which shows that every refusal comes
  // before any traffic.
  EXPECT_EQ(scanner_.Count().requests, 0);
}

TEST_F(DeviceObject, InitializeNeedsADeviceControlAndHoldsIt) {
  IStiUSD* device = NewDevice();
  // A null device control is rejected. The call with the fixture's control then connects once and
  // keeps one reference, which Release gives back; HeldByDriver counts only references beyond the
  // test's own.
  EXPECT_EQ(device->Initialize(nullptr, 0x0102, &parameters_), E_INVALIDARG);
  EXPECT_EQ(device->Initialize(&control_, 0x0102, &parameters_), S_OK);
  EXPECT_EQ(control_.HeldByDriver(), 1u);
  EXPECT_EQ(scanner_.Count().connections, 1);
  device->Release();
  EXPECT_EQ(control_.HeldByDriver(), 0u);
}

TEST_F(DeviceObject, ReportsVersionTwoWithNotificationsOnly) {
  IStiUSD* device = NewDevice();
  EXPECT_EQ(device->GetCapabilities(nullptr), E_INVALIDARG);
  STI_USD_CAPS caps;
  // Both fields are seeded with values that GetCapabilities must overwrite, so passing checks
  // prove they were written and not left over.
  caps.dwVersion = 99;
  caps.dwGenericCaps = 0xFFFF;
  EXPECT_EQ(device->GetCapabilities(&caps), S_OK);
  EXPECT_EQ(caps.dwVersion, 2u);
  EXPECT_EQ(caps.dwGenericCaps, STI_GENCAP_NOTIFICATIONS);
  device->Release();
}

TEST_F(DeviceObject, StatusTellsTheOnlineStateFromTheStatusRegister) {
  struct Case {
    std::uint8_t status;
    std::uint32_t online;
  };
  // Expected online state for each value the simulator puts in the status register. Operational is
  // set in every case, and the 0x08 case shows a bit that adds nothing.
  const Case cases[] = {
      {0x00, STI_ONLINESTATE_OPERATIONAL},
      {0x01, STI_ONLINESTATE_OPERATIONAL | STI_ONLINESTATE_BUSY},
      {0x04, STI_ONLINESTATE_OPERATIONAL | STI_ONLINESTATE_BUSY},
      {0x10, STI_ONLINESTATE_OPERATIONAL | STI_ONLINESTATE_POWER_SAVE},
      // Power save wins over busy.
      {0x17, STI_ONLINESTATE_OPERATIONAL | STI_ONLINESTATE_POWER_SAVE},
      {0x08, STI_ONLINESTATE_OPERATIONAL},
  };
  IStiUSD* device = OpenDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << int{c.status});
    scanner_.SetStatus(c.status);
    STI_DEVICE_STATUS status;
    status.StatusMask = STI_DEVSTATUS_ONLINE_STATE;
    // Seeded with 77 so the check below proves the field is cleared to 0, even though only the
    // online bit was asked for.
    status.dwEventHandlingState = 77;
    EXPECT_EQ(device->GetStatus(&status), S_OK);
    EXPECT_EQ(status.dwOnlineState, c.online);
    EXPECT_EQ(status.dwEventHandlingState, 0u);
  }
  // Without the online bit the scanner is not asked.
  const int queries = scanner_.Count().statusQueries;
  STI_DEVICE_STATUS status;
  status.StatusMask = STI_DEVSTATUS_EVENTS_STATE;
  // Seeded with 5 to show that dwOnlineState is zeroed, not left alone, when its bit is missing
  // from the mask.
  status.dwOnlineState = 5;
  EXPECT_EQ(device->GetStatus(&status), S_OK);
  EXPECT_EQ(status.dwOnlineState, 0u);
  EXPECT_EQ(scanner_.Count().statusQueries, queries);
  device->Release();
}

TEST_F(DeviceObject, StatusOfAnIdleScannerWithNotificationsOnIsOnlineAndEnabled) {
  IStiUSD* device = OpenDevice();
  Event notification(Event::Reset::kAuto);
  struct Case {
    HANDLE handle;
    std::uint32_t events;
  };
  // Switching notifications off keeps the handle: the state stays enabled.
  const Case cases[] = {{&notification, STI_EVENTHANDLING_ENABLED},
                        {nullptr, STI_EVENTHANDLING_ENABLED},
                        {InvalidHandle(), STI_EVENTHANDLING_ENABLED}};
  // Each handle is set in turn on the same open object; with no press pending, the scanner reads
  // as plain operational every time.
  for (const Case& c : cases) {
    EXPECT_EQ(device->SetNotificationHandle(c.handle), S_OK);
    STI_DEVICE_STATUS status;
    status.StatusMask = STI_DEVSTATUS_ONLINE_STATE | STI_DEVSTATUS_EVENTS_STATE;
    EXPECT_EQ(device->GetStatus(&status), S_OK);
    EXPECT_EQ(status.dwOnlineState, STI_ONLINESTATE_OPERATIONAL);
    EXPECT_EQ(status.dwEventHandlingState, c.events);
  }
  device->Release();
}

TEST_F(DeviceObject, NothingPendingGivesNoMoreItems) {
  IStiUSD* device = OpenDevice();
  STINOTIFY notify;
  // With no press pending, GetNotificationData returns 0x80070103 rather than filling the
  // structure.
  EXPECT_EQ(device->GetNotificationData(&notify), static_cast<HRESULT>(0x80070103));
  device->Release();
}

TEST_F(DeviceObject, DiagnosticDependsOnTheChannelInformation) {
  struct Case {
    std::uint32_t firstWord;
    HRESULT result;
    std::uint32_t error;
  };
  // A first channel word of 64 passes the diagnostic; 0 fails it with E_FAIL and kErrorGenFailure
  // as the generic error.
  const Case cases[] = {{64, S_OK, 0}, {0, E_FAIL, kErrorGenFailure}};
  IStiUSD* device = OpenDevice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstWord);
    scanner_.SetChannelAlignment(c.firstWord);
    STI_DIAG diag;
    diag.dwBasicDiagCode = 7;
    EXPECT_EQ(device->Diagnostic(&diag), c.result);
    EXPECT_EQ(diag.dwBasicDiagCode, 7u);  // left alone
    EXPECT_EQ(diag.sErrorInfo.dwGenericError, c.error);
    EXPECT_EQ(diag.sErrorInfo.dwVendorError, 0u);
    // The extended text is the system's message for the same error code, converted to UTF-16, so
    // in the passing case it is the text for code 0.
    EXPECT_EQ(std::u16string(diag.sErrorInfo.szExtendedErrorText),
              Utf8ToUtf16(SystemErrorText(c.error)));
  }
  device->Release();
}

TEST_F(DeviceObject, RegisterCommandsAndResetReachTheScanner) {
  IStiUSD* device = OpenDevice();
  // Two bytes written at offset 0x20 under index 3 must land at 0x20 and 0x21, which is checked by
  // reading the simulator's registers directly.
  std::uint8_t written[] = {0xA5, 0x5A};
  IO_BLOCK block;
  block.uOffset = 0x20;
  block.uLength = 2;
  block.pbyData = written;
  block.uIndex = 3;
  EXPECT_EQ(device->RawWriteCommand(&block, 2, nullptr), S_OK);
  EXPECT_EQ(scanner_.RegisterValue(3, 0x20), 0xA5);
  EXPECT_EQ(scanner_.RegisterValue(3, 0x21), 0x5A);

  // Reading the same block back with an OVERLAPPED must set both the count and InternalHigh to 2
  // and return the bytes just written.
  std::uint8_t read[2] = {};
  block.pbyData = read;
  std::uint32_t count = 0;
  OVERLAPPED overlapped;
  EXPECT_EQ(device->RawReadCommand(&block, &count, &overlapped), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(overlapped.InternalHigh, 2u);
  EXPECT_EQ(read[0], 0xA5);
  EXPECT_EQ(read[1], 0x5A);

  EXPECT_EQ(device->DeviceReset(), S_OK);
  // A code the scanner does not know is its error, as an HRESULT.
  EXPECT_EQ(device->Escape(0x80002999, nullptr, 0, nullptr, 0, nullptr),
            static_cast<HRESULT>(0x80070001));
  // The last error must match the code that the Escape result carried.
  std::uint32_t error = 0;
  device->GetLastError(&error);
  EXPECT_EQ(error, kErrorInvalidFunction);
  device->Release();
}

TEST_F(DeviceObject, TheDeviceLockIsSharedAcrossObjectsAndTimesOutAfterASecond) {
  IStiUSD* first = OpenDevice();
  IStiUSD* second = OpenDevice();
  EXPECT_EQ(first->LockDevice(), S_OK);
  // Another thread with another object waits its second and gives up.
  HRESULT refused = S_OK;
  // The second attempt runs on its own thread, so both the thread and the object differ from the
  // owner's. The call returns only after its wait of about a second has run out.
  std::thread([&] { refused = second->LockDevice(); }).join();
  EXPECT_EQ(refused, static_cast<HRESULT>(0x80070021));
  std::uint32_t error = 0;
  second->GetLastError(&error);
  EXPECT_EQ(error, kErrorLockViolation);
  EXPECT_EQ(first->UnLockDevice(), S_OK);
  // Once the first object has unlocked, the second object takes the lock on another thread and
  // releases it there.
  HRESULT taken = E_FAIL;
  std::thread([&] {
    taken = second->LockDevice();
    second->UnLockDevice();
  }).join();
  EXPECT_EQ(taken, S_OK);
  // Only the owner releases.
  EXPECT_EQ(first->UnLockDevice(), E_FAIL);
  first->Release();
  second->Release();
}

}  // namespace
}  // namespace korvane::stidriver::test
