// Notifications of a device object on the simulated scanner: the polling
// thread they start, what it reports, and how it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "driver_fixture.hpp"
#include "platform/common/device_file.hpp"
#include "stidriver/polling_thread.hpp"
#include "support/recording_log.hpp"

namespace korvane::stidriver::test {
namespace {

using namespace korvane::platform;
using Counts = tools::ScannerSim::Counts;

// The threads of this process with the name given.
int ThreadsNamed(const std::string& name) {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (korvane::test::ReadFileBytes(task.path() / "comm") == name + "\n") ++count;
  }
  return count;
}

// Waits until there are `count` threads of that name: a new thread names
// itself once it runs, and one that has been joined may stay listed for a
// moment while the system lets it go. False after a long while, when that
// never happens.
bool ThreadsBecome(const std::string& name, int count) {
  for (int look = 0; look < 3000; ++look) {
    if (ThreadsNamed(name) == count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

const std::string kPoll = kPollingThreadName;
const std::string kDevice = platform::kDeviceThreadName;

class Notifications : public DriverFixture {
 protected:
  // Waits until the scanner has answered `more` further button queries.
  void WaitForButtonQueries(int more) {
    const int target = scanner_.Count().buttonQueries + more;
    ASSERT_TRUE(
        scanner_.WaitUntil([target](const Counts& c) { return c.buttonQueries >= target; }));
  }
};

TEST_F(Notifications, EachPressSignalsTheHandleOnceAndIsReadOnce) {
  WriteButtonParameters();
  IStiUSD* device = OpenDevice();
  Event notification(Event::Reset::kAuto);
  ASSERT_EQ(device->SetNotificationHandle(&notification), S_OK);
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    WaitForButtonQueries(1);  // polling
    scanner_.PressButton();
    notification.Wait();
    STINOTIFY notify;
    EXPECT_EQ(device->GetNotificationData(&notify), S_OK);
    EXPECT_EQ(notify.dwSize, 84u);
    EXPECT_EQ(notify.guidNotificationCode, kScanEvent);
    for (const std::uint8_t byte : notify.abNotificationData)
      EXPECT_EQ(byte, 0);
    EXPECT_EQ(device->GetNotificationData(&notify), static_cast<HRESULT>(0x80070103));
    // The debounce read, then a step of its own.
    WaitForButtonQueries(2);
    EXPECT_FALSE(notification.Poll());
  }
  EXPECT_EQ(scanner_.Count().pressesReported, 2);
  device->SetNotificationHandle(nullptr);
  device->Release();
}

TEST_F(Notifications, AHandleSetBeforeInitializeIsKeptButStartsNoThread) {
  WriteButtonParameters();
  IStiUSD* device = NewDevice();
  Event notification(Event::Reset::kAuto);
  EXPECT_EQ(device->SetNotificationHandle(&notification), S_OK);
  EXPECT_EQ(ThreadsNamed(kPoll), 0);
  // Initialize starts none either: only a handle set afterwards does.
  ASSERT_EQ(device->Initialize(&control_, 0x0102, &parameters_), S_OK);
  EXPECT_EQ(ThreadsNamed(kPoll), 0);
  EXPECT_EQ(device->SetNotificationHandle(&notification), S_OK);
  EXPECT_TRUE(ThreadsBecome(kPoll, 1));
  STI_DEVICE_STATUS status;
  status.StatusMask = STI_DEVSTATUS_EVENTS_STATE;
  EXPECT_EQ(device->GetStatus(&status), S_OK);
  EXPECT_EQ(status.dwEventHandlingState, STI_EVENTHANDLING_ENABLED);
  device->Release();
}

TEST_F(Notifications, SwitchingOffEndsThePollingThreadEveryTimeAndLeavesNoThread) {
  WriteButtonParameters();
  IStiUSD* device = OpenDevice();
  Event notification(Event::Reset::kAuto);
  struct Case {
    const char* what;
    HANDLE off;
  };
  // A new thread for each start, each one stoppable.
  for (const Case c :
       {Case{"null", nullptr}, Case{"invalid", InvalidHandle()}, Case{"null again", nullptr}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(device->SetNotificationHandle(&notification), S_OK);
    EXPECT_TRUE(ThreadsBecome(kPoll, 1));
    WaitForButtonQueries(1);
    // A press caught in its debounce, so that switching off meets a sleeping thread.
    scanner_.PressButton();
    notification.Wait();
    EXPECT_EQ(device->SetNotificationHandle(c.off), S_OK);
    EXPECT_TRUE(ThreadsBecome(kPoll, 0));
    // Nothing asks the scanner any more, and the pending press is gone.
    const int requests = scanner_.Count().requests;
    STINOTIFY notify;
    EXPECT_EQ(device->GetNotificationData(&notify), static_cast<HRESULT>(0x80070103));
    EXPECT_EQ(scanner_.Count().requests, requests);
  }
  device->Release();
}

TEST_F(Notifications, ReleasingAPollingDeviceEndsItsThread) {
  WriteButtonParameters();
  IStiUSD* device = OpenDevice();
  Event notification(Event::Reset::kAuto);
  ASSERT_EQ(device->SetNotificationHandle(&notification), S_OK);
  WaitForButtonQueries(1);
  EXPECT_EQ(device->Release(), 0u);
  // The device file's thread is gone too.
  EXPECT_TRUE(ThreadsBecome(kPoll, 0));
  EXPECT_TRUE(ThreadsBecome(kDevice, 0));
}

TEST_F(Notifications, InitializingAgainWhilePollingGoesOnPollingTheNewDevice) {
  WriteButtonParameters();
  IStiUSD* device = OpenDevice();
  Event notification(Event::Reset::kAuto);
  ASSERT_EQ(device->SetNotificationHandle(&notification), S_OK);
  WaitForButtonQueries(1);
  ASSERT_EQ(device->Initialize(&control_, 0x0102, &parameters_), S_OK);
  // One polling thread and one device file, as before.
  EXPECT_TRUE(ThreadsBecome(kPoll, 1));
  EXPECT_TRUE(ThreadsBecome(kDevice, 1));
  EXPECT_EQ(scanner_.Count().connections, 2);
  WaitForButtonQueries(1);
  scanner_.PressButton();
  notification.Wait();
  STINOTIFY notify;
  EXPECT_EQ(device->GetNotificationData(&notify), S_OK);
  EXPECT_EQ(notify.guidNotificationCode, kScanEvent);
  device->SetNotificationHandle(nullptr);
  device->Release();
}

TEST_F(Notifications, ADeviceThatOwnsAGateSlotKeepsOtherPollingAway) {
  WriteButtonParameters();
  // The first object made the gate; the second (the scanner "in use
  // elsewhere") owns its first slot from its Initialize thread on.
  IStiUSD* service = OpenDevice();
  IStiUSD* user = nullptr;
  std::thread([&] { user = OpenDevice(); }).join();
  korvane::test::RecordingLog log;
  Event notification(Event::Reset::kAuto);
  const Counts before = scanner_.Count();
  ASSERT_EQ(service->SetNotificationHandle(&notification), S_OK);
  // Until the gate says it waits, or polling shows that it did not.
  while (log.text().find("poll slot 0") == std::string::npos &&
         scanner_.Count().requests == before.requests)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(scanner_.Count().requests, before.requests);
  // A press while the scanner is in use is taken by the refresh that
  // follows, not reported.
  scanner_.PressButton();
  user->Release();
  ASSERT_TRUE(scanner_.WaitUntil([](const Counts& c) { return c.pressesReported == 1; }));
  EXPECT_GT(scanner_.Count().statusQueries, before.statusQueries);
  WaitForButtonQueries(1);
  EXPECT_FALSE(notification.Poll());
  service->SetNotificationHandle(nullptr);
  service->Release();
}

}  // namespace
}  // namespace korvane::stidriver::test
