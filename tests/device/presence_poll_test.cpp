/*
 * Drives PresencePoll over a fake sysfs tree one step at a time: each step changes the USB
 * devices, then polls once, and checks the returned presence and the callbacks fired. The
 * callbacks record a status code with its delay, a connect and a reconnect. Steps depend on their
 * order: a reader seen before earns reconnect, not connect, on its return, and a second reader
 * beside a present one adds nothing.
 */
#include "device/presence_poll.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/fake_sysfs.hpp"

namespace korvane {
namespace {

// A run of one-second ticks over a changing set of USB devices: what the
// poll tells and asks of the link at each.
TEST(PresencePoll, TellsAReaderComingAndGoingAndReconnectsOneThatComesBack) {
  test::FakeSysfs sysfs;
  // Created up front so the first steps list an existing, empty directory; losing the tree later
  // is a case of its own.
  std::filesystem::create_directories(sysfs.Devices());
  std::vector<std::string> events;
  PresencePoll poll(
      sysfs.root(),
      {[&events](std::int32_t code, std::int32_t delay) {
         events.push_back("status " + std::to_string(code) + "/" + std::to_string(delay));
       },
       [&events] { events.push_back("connect"); }, [&events] { events.push_back("reconnect"); }});
  struct Step {
    const char* what;
    std::function<void()> change;
    bool present;
    std::vector<std::string> events;
  };
  // Status 2 goes with a reader appearing and 1 with it going. Both 0744:001d and 0db5:0120 count
  // as readers here, and 046d:c52b does not.
  const Step steps[] = {
      {"no device", [] {}, false, {}},
      {"a device that is no reader",
       [&] { sysfs.Device("1-1", "046d", "c52b", "Receiver"); },
       false,
       {}},
      {"the first reader starts the link",
       [&] { sysfs.Device("1-2", "0744", "001d", "Reader", 2); },
       true,
       {"status 2/0", "connect"}},
      {"still there", [] {}, true, {}},
      {"unplugged", [&] { sysfs.Remove("1-2"); }, false, {"status 1/0"}},
      {"still away", [] {}, false, {}},
      {"back, as the other known reader: reconnected, never started again",
       [&] { sysfs.Device("1-3", "0db5", "0120", "Reader"); },
       true,
       {"status 2/0", "reconnect"}},
      {"a second reader beside it changes nothing",
       [&] { sysfs.Device("1-4", "0744", "001d", "Reader"); },
       true,
       {}},
      {"devices that cannot be listed count as no reader",
       [&] { std::filesystem::remove_all(sysfs.root() / "bus"); },
       false,
       {"status 1/0"}},
      {"listed again",
       [&] { sysfs.Device("1-3", "0db5", "0120", "Reader"); },
       true,
       {"status 2/0", "reconnect"}},
  };
  for (const Step& step : steps) {
    step.change();
    // Cleared after the change so only the poll's own events are compared.
    events.clear();
    EXPECT_EQ(poll.Poll(), step.present) << step.what;
    EXPECT_EQ(events, step.events) << step.what;
  }
}

}  // namespace
}  // namespace korvane
