/*
 * Drives ReaderPresencePoll over a fake sysfs tree and checks, step by step, its return value and
 * the callbacks it fires. The poll takes three callbacks in order: a status report with a code and
 * a delay, a first connect, and a reconnect. Each step changes the fake devices, then calls Poll
 * once. The expectations show status 2 when a reader appears and 1 when it goes, connect only the
 * first time, and reconnect on every later return.
 */
#include "device/reader_presence_poll.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_usb.hpp"

namespace korvane {
namespace {

// A run of one-second ticks over a changing set of USB devices: what the
// poll tells and asks of the link at each.
TEST(ReaderPresencePoll, TellsAReaderComingAndGoingAndReconnectsOneThatComesBack) {
  test::FakeUsb usb;
  // The devices folder exists from the start, so the first step sees an empty bus rather than one
  // that cannot be listed.
  std::filesystem::create_directories(usb.sysfs() / "bus" / "usb" / "devices");
  std::vector<std::string> events;
  ReaderPresencePoll poll(
      usb.sysfs(),
      {[&events](std::int32_t code, std::int32_t delay) {
         events.push_back("status " + std::to_string(code) + "/" + std::to_string(delay));
       },
       [&events] { events.push_back("connect"); }, [&events] { events.push_back("reconnect"); }});
  std::filesystem::path reader;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool present;
    std::vector<std::string> events;
  };
  const Step steps[] = {
      {"no device", [] {}, false, {}},
      {"a device that is no reader", [&] { usb.Device("1-1", "046d", "c52b", ""); }, false, {}},
      {"the first reader starts the link",
       [&] { reader = usb.Device("1-2", "0744", "001d", "", {}, 2); },
       true,
       {"status 2/0", "connect"}},
      {"still there", [] {}, true, {}},
      {"unplugged", [&] { usb.Remove(reader); }, false, {"status 1/0"}},
      {"still away", [] {}, false, {}},
      {"back, as the other known reader: reconnected, never started again",
       [&] { reader = usb.Device("1-3", "0db5", "0120", "RDR42"); },
       true,
       {"status 2/0", "reconnect"}},
      {"a second reader beside it changes nothing",
       [&] { usb.Device("1-4", "0744", "001d", ""); },
       true,
       {}},
      {"devices that cannot be listed count as no reader",
       [&] { std::filesystem::remove_all(usb.sysfs() / "bus"); },
       false,
       {"status 1/0"}},
      {"listed again",
       [&] { usb.Device("1-5", "0db5", "0120", ""); },
       true,
       {"status 2/0", "reconnect"}},
  };
  for (const Step& step : steps) {
    step.change();
    // Cleared after the change, so only events raised by this Poll call are compared.
    events.clear();
    EXPECT_EQ(poll.Poll(), step.present) << step.what;
    EXPECT_EQ(events, step.events) << step.what;
  }
}

}  // namespace
}  // namespace korvane
