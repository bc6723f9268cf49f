/*
 * Tests ButtonPoller against a simulated scanner. One PollStep reads the button, looks the press
 * up in the configured events, sets the event as pending on the host and signals; the next step
 * sets pending back to GUID_NULL. The steps are shaped by a debounce, a countdown that clears the
 * device status on some steps (with remote wakeup after each clear when enabled), and status
 * conditions that suppress the signal. The PollStep fixture wires a device, the configuration, the
 * gate mutex slots, the stop event and the countdown into the poller. The Gate fixture fills those
 * slots with named mutexes that another process can hold.
 */
#include "stidriver/button_poller.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "driver_fixture.hpp"
#include "stidriver/velmora_wia_device.hpp"
#include "support/mutex_owner_process.hpp"
#include "support/recording_log.hpp"

namespace korvane::stidriver::test {
namespace {

using namespace korvane::platform;
using Counts = tools::ScannerSim::Counts;

// The poller's view of a device object on the simulated scanner; it
// records the pending event and counts the signals.
class RecordingHost final : public PollHost {
 public:
  explicit RecordingHost(IStiUSD& device) : device_(device) {}
  IStiUSD& Device() override { return device_; }
  bool DeviceOpen() const override { return true; }
  void SetPendingEvent(const GUID& event) override { pending = event; }
  void SignalNotification() override {
    ++signals;
    // Runs from inside the signal, so a test can act on the scanner while the poller's step is
    // still running.
    if (onSignal) onSignal();
  }

  // The all-ones first field differs from both GUID_NULL and kScanEvent, so the tests can tell
  // whether the poller wrote a value.
  GUID pending{0xFFFFFFFF, 0, 0, {}};  // not yet set
  int signals = 0;
  std::function<void()> onSignal;

 private:
  IStiUSD& device_;
};

class PollStep : public DriverFixture {
 protected:
  // A poller with a configuration of its own, on a device opened with the
  // parameters written so far.
  void Start(DeviceConfiguration config) {
    // The device is opened before the host, which keeps a reference to it, and the host before the
    // poller, which uses the host.
    device_ = OpenDevice();
    config_ = std::move(config);
    host_ = std::make_unique<RecordingHost>(*device_);
    poller_ = std::make_unique<ButtonPoller>(*host_, config_, gate_, stop_, countdown_);
  }
  ~PollStep() override {
    // The poller goes first because it reaches the device through the host; the device is released
    // last.
    poller_.reset();
    if (device_ != nullptr) device_->Release();
  }

  static DeviceConfiguration Polling(bool wakeup = false) {
    DeviceConfiguration config;
    config.polling = true;
    config.remoteWakeup = wakeup;
    config.debounceMs = 500;
    // Only an entry named exactly "Event3" is looked up on a press; the other fields give the
    // event its GUID and description.
    config.events = {{kScanEvent, "Event3", "Scan button"}};
    return config;
  }

  IStiUSD* device_ = nullptr;
  DeviceConfiguration config_;
  GateMutexes gate_{};
  Event stop_{Event::Reset::kAuto};
  std::atomic<int> countdown_{20};  // no status clear on the first step
  std::unique_ptr<RecordingHost> host_;
  std::unique_ptr<ButtonPoller> poller_;
};

TEST_F(PollStep, APressIsReportedOnceAndForgottenByTheNextStep) {
  Start(Polling());
  scanner_.PressButton();
  poller_->PollStep();
  EXPECT_EQ(host_->pending, kScanEvent);
  EXPECT_EQ(host_->signals, 1);
  poller_->PollStep();
  // The second step clears the pending event without signalling again.
  EXPECT_EQ(host_->pending, GUID_NULL);
  EXPECT_EQ(host_->signals, 1);
  EXPECT_EQ(scanner_.Count().pressesReported, 1);
}

TEST_F(PollStep, PressesDuringTheDebounceAreNotReported) {
  Start(Polling());
  // The second press comes while the first one's debounce runs.
  host_->onSignal = [this] { scanner_.PressButton(); };
  scanner_.PressButton();
  poller_->PollStep();
  host_->onSignal = nullptr;
  poller_->PollStep();
  // The scanner saw both presses, but only the first produced a signal.
  EXPECT_EQ(scanner_.Count().presses, 2);
  EXPECT_EQ(host_->signals, 1);
  EXPECT_EQ(host_->pending, GUID_NULL);
}

TEST_F(PollStep, APressSeenWithAConditionStaysPendingUnsignalledUntilTheNextStep) {
  Start(Polling());
  scanner_.RaiseConditionWithNextPress();
  scanner_.PressButton();
  const int clears = scanner_.Count().statusClears;
  poller_->PollStep();
  EXPECT_EQ(scanner_.Count().statusClears, clears + 1);  // the condition was acknowledged
  // The press is still recorded as pending, but a step that met a condition does not signal it.
  EXPECT_EQ(host_->signals, 0);
  EXPECT_EQ(host_->pending, kScanEvent);
  poller_->PollStep();
  EXPECT_EQ(host_->signals, 0);
  EXPECT_EQ(host_->pending, GUID_NULL);
}

TEST_F(PollStep, APressReadWhenTheRefreshClearFoundAConditionIsDropped) {
  Start(Polling());
  // A nonzero status makes the status clear forced on this step find a condition.
  scanner_.SetStatus(0x20);
  scanner_.PressButton();
  // A zero countdown forces the status clear on the very next step.
  countdown_ = 0;
  const Counts before = scanner_.Count();
  poller_->PollStep();
  EXPECT_EQ(scanner_.Count().statusClears - before.statusClears, 1);
  EXPECT_EQ(scanner_.Count().pressesReported, 1);  // read, and then not looked at
  EXPECT_EQ(host_->signals, 0);
  poller_->PollStep();
  EXPECT_EQ(host_->signals, 0);
  EXPECT_EQ(host_->pending, GUID_NULL);
}

TEST_F(PollStep, WhatTheConfigurationLeavesOutIsNeverAskedOrReported) {
  struct Case {
    const char* what;
    bool polling;
    const char* eventName;
    int buttonQueries;  // per step
  };
  // Polling off asks the scanner nothing. A missing or differently cased "Event3" still queries
  // the buttons once per step but reports nothing, so the name match is case-sensitive.
  const Case cases[] = {
      {"polling off", false, "Event3", 0},
      {"no Event3", true, "Event1", 1},
      {"a name in another case", true, "event3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceConfiguration config = Polling();
    config.polling = c.polling;
    config.events[0].name = c.eventName;
    Start(config);
    const Counts before = scanner_.Count();
    for (int press = 0; press < 3; ++press) {
      scanner_.PressButton();
      poller_->PollStep();
      EXPECT_EQ(host_->pending, GUID_NULL);
    }
    EXPECT_EQ(host_->signals, 0);
    EXPECT_EQ(scanner_.Count().buttonQueries - before.buttonQueries, 3 * c.buttonQueries);
    // Each case ends its poller and device before the next Start. Setting device_ to null keeps
    // the fixture destructor from releasing it a second time.
    poller_.reset();
    device_->Release();
    device_ = nullptr;
  }
}

// With the countdown at 0 the first step clears, then every 21st step after it: 1, 22 and 43 in 43
// steps.
TEST_F(PollStep, TheStatusIsClearedOnTheFirstStepAndEveryTwentyFirst) {
  Start(Polling());
  countdown_ = 0;
  const int before = scanner_.Count().statusQueries;
  std::vector<int> clearedAt;
  for (int step = 1; step <= 43; ++step) {
    const int queries = scanner_.Count().statusQueries;
    poller_->PollStep();
    // A status clear shows up as one more status query on the scanner.
    if (scanner_.Count().statusQueries > queries) clearedAt.push_back(step);
  }
  EXPECT_EQ(clearedAt, (std::vector<int>{1, 22, 43}));
  EXPECT_EQ(scanner_.Count().statusQueries - before, 3);
}

TEST_F(PollStep, RemoteWakeupFollowsEveryStatusClear) {
  for (const bool wakeup : {false, true}) {
    SCOPED_TRACE(wakeup);
    Start(Polling(wakeup));
    const Counts before = scanner_.Count();
    countdown_ = 0;
    poller_->PollStep();  // a clear
    scanner_.PressButton();
    poller_->PollStep();  // a clear before the signal
    EXPECT_EQ(host_->signals, 1);
    // Two steps, two clears; each clear is followed by a wakeup only when wakeup is configured.
    EXPECT_EQ(scanner_.Count().wakeUps - before.wakeUps, wakeup ? 2 : 0);
    poller_.reset();
    device_->Release();
    device_ = nullptr;
  }
}

// Another process that owns one gate slot.
class SlotHolder : public korvane::test::MutexOwnerProcess {
 public:
  // Owns the named gate mutex from a separate process, so the poller meets a slot held by someone
  // else.
  explicit SlotHolder(const std::string& name)
      : MutexOwnerProcess(name, NamedObjectRootsFromEnvironment()) {}
  // Releases the mutex, which lets the waiting gate go on.
  void LetGo() { Finish(End::kRelease); }
};

class Gate : public PollStep {
 protected:
  void OpenGate() {
    const std::string path = (folder_ / "scanner.sock").string();
    // Opens one shared named mutex per gate slot, named from the socket path and the slot index.
    // handles_ owns them and gate_ holds plain pointers to them.
    for (std::size_t slot = 0; slot < kGateSlots; ++slot) {
      std::string error;
      handles_[slot] = OpenSharedNamedMutex(PollGateName(path, slot), error);
      ASSERT_NE(handles_[slot], nullptr) << error;
      gate_[slot] = handles_[slot].get();
    }
  }
  std::array<std::unique_ptr<SharedNamedMutex>, kGateSlots> handles_;
};

TEST_F(Gate, YieldsToAProcessThatHoldsASlotAndRefreshesTheDeviceAfterwards) {
  Start(Polling());
  OpenGate();
  SlotHolder holder(PollGateName((folder_ / "scanner.sock").string(), 2));
  ASSERT_TRUE(holder.owns());
  korvane::test::RecordingLog log;
  const Counts before = scanner_.Count();
  bool due = false;
  std::atomic<bool> passed = false;
  std::thread gate([&] {
    // Runs in its own thread because Gate blocks while slot 2 is held.
    due = poller_->Gate();
    passed = true;
  });
  // The gate says when it starts waiting; until the slot is free it asks
  // the scanner nothing.
  while (log.text().find("poll slot 2") == std::string::npos && !passed)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(passed) << "the gate did not wait for the held slot";
  // While it waits, the gate sends the scanner no request at all.
  EXPECT_EQ(scanner_.Count().requests, before.requests);
  holder.LetGo();
  gate.join();
  // After a wait the gate reports true and refreshes the device with exactly one status query and
  // one button query.
  EXPECT_TRUE(due);
  const Counts after = scanner_.Count();
  EXPECT_EQ(after.statusQueries - before.statusQueries, 1);
  EXPECT_EQ(after.buttonQueries - before.buttonQueries, 1);
}

TEST_F(Gate, EndsWhenStoppedWhileASlotIsHeld) {
  Start(Polling());
  OpenGate();
  SlotHolder holder(PollGateName((folder_ / "scanner.sock").string(), 0));
  ASSERT_TRUE(holder.owns());
  // Setting stop before the call makes the gate return false instead of waiting for slot 0.
  stop_.Set();
  EXPECT_FALSE(poller_->Gate());
}

TEST_F(Gate, PassesFreeSlotsAndEndsOnAStopDuringItsPause) {
  Start(Polling());
  OpenGate();
  const Counts before = scanner_.Count();
  // With every slot free the gate passes at once and sends nothing.
  EXPECT_TRUE(poller_->Gate());
  EXPECT_EQ(scanner_.Count().requests, before.requests);  // no refresh without a wait
  // The stop is taken during the pause the gate makes after passing, so the next Gate call returns
  // false.
  stop_.Set();
  EXPECT_FALSE(poller_->Gate());
}

}  // namespace
}  // namespace korvane::stidriver::test
