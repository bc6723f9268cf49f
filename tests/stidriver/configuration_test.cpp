/*
 * Tests ReadDeviceConfiguration on a folder tree that stands for a registry key:
 * parameters/DeviceData holds DebounceTime, Polling and RemoteWakeup as strings, and
 * parameters/Events holds one subkey per event. Values outside their ranges fall back to defaults,
 * values that exist as folders read as absent and are logged, and at most three events are kept.
 * Each event takes its GUID from a braced GUID value and its description from the key's default
 * value. LookupEvent maps a button byte to the GUID of the entry named "Event3" when the press bit
 * is set.
 */
#include <gtest/gtest.h>

#include "stidriver/device_configuration.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane::stidriver {
namespace {

using platform::RegistryKey;

// The braced texts in the GUID test show these values, with the last eight bytes printed as
// 0101-010101010101.
const GUID kFirst{0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
const GUID kThird{0x33333333, 0x3333, 0x3333, {3, 3, 3, 3, 3, 3, 3, 3}};

TEST(DeviceConfiguration, DeviceDataValuesAreTakenOnlyInTheirRanges) {
  struct Case {
    const char* debounce;  // null: absent
    const char* polling;
    const char* wakeup;
    std::uint32_t debounceMs;
    bool pollingOn;
    bool wakeupOn;
  };
  // DebounceTime is kept only from 500 to 10000 and otherwise stays 5000, so both 499 and 10001
  // give 5000. Polling and RemoteWakeup are on only for 1, so 2, -1 and 0 are off. The
  // seven-character "0000750" does not fit and leaves 5000, while the six-character "000001" reads
  // as 1.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 5000, false, false},
      {"500", "1", "1", 500, true, true},
      {"10000", "0", "0", 10000, false, false},
      {"499", "2", "-1", 5000, false, false},
      {"10001", "1\n", "1\r\n", 5000, true, true},  // a line end written with the value
      // Seven characters do not fit the value buffer; six do.
      {"0000750", "000001", "0000001", 5000, true, false},
      {"000750", "x", "", 750, false, false},  // not a number reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.debounce ? c.debounce : "-") << " " << (c.polling ? c.polling : "-") << " "
                 << (c.wakeup ? c.wakeup : "-"));
    test::TempDir folder;
    const RegistryKey parameters(folder / "parameters");
    const RegistryKey data = parameters.SubKey("DeviceData");
    // An unrelated value keeps the DeviceData key present even in the case where all three values
    // are absent.
    ASSERT_TRUE(data.SetStringValue("Unrelated", "1"));
    if (c.debounce) data.SetStringValue("DebounceTime", c.debounce);
    if (c.polling) data.SetStringValue("Polling", c.polling);
    if (c.wakeup) data.SetStringValue("RemoteWakeup", c.wakeup);
    DeviceConfiguration config;
    ReadDeviceConfiguration(parameters, config);
    EXPECT_EQ(config.debounceMs, c.debounceMs);
    EXPECT_EQ(config.polling, c.pollingOn);
    EXPECT_EQ(config.remoteWakeup, c.wakeupOn);
  }
}

// "mkdir -p parameters/Events/Event3/GUID" makes the value a folder: it
// reads as absent, with the log naming it, and never takes the driver (and
// its host) down with the stream library's exception.
TEST(DeviceConfiguration, AValueMadeAsAFolderCountsAsAbsent) {
  test::TempDir folder;
  const RegistryKey parameters(folder / "parameters");
  const RegistryKey data = parameters.SubKey("DeviceData");
  const RegistryKey event = parameters.SubKey("Events").SubKey("Event3");
  // Polling exists only as a folder, so it reads as off, while the real DebounceTime beside it is
  // still taken.
  std::filesystem::create_directories(data.Folder() / "Polling");
  ASSERT_TRUE(data.SetStringValue("DebounceTime", "750"));
  // A GUID made as a folder leaves the event in the list with GUID_NULL.
  std::filesystem::create_directories(event.Folder() / "GUID");
  test::RecordingLog log;
  DeviceConfiguration config;
  ReadDeviceConfiguration(parameters, config);
  EXPECT_FALSE(config.polling);
  EXPECT_EQ(config.debounceMs, 750u);
  ASSERT_EQ(config.events.size(), 1u);
  EXPECT_EQ(config.events[0].guid, GUID_NULL);
  EXPECT_NE(log.text().find((data.Folder() / "Polling").string() + " is a folder"),
            std::string::npos)
      << log.text();
}

TEST(DeviceConfiguration, AtMostThreeEventsInEnumerationOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> subkeys;
    std::vector<std::string> names;
  };
  // The result comes in name order whatever order the keys were made in; with four keys, Event4 is
  // left out.
  const Case cases[] = {
      {"none", {}, {}},
      {"three", {"Event3", "Event1", "Event2"}, {"Event1", "Event2", "Event3"}},
      {"four", {"Event4", "Event2", "Event3", "Event1"}, {"Event1", "Event2", "Event3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir folder;
    const RegistryKey parameters(folder / "parameters");
    // Created up front so the "none" case has an empty Events folder rather than none at all.
    std::filesystem::create_directories(folder / "parameters" / "Events");
    for (const std::string& name : c.subkeys)
      parameters.SubKey("Events").SubKey(name).SetStringValue("", name + " description");
    DeviceConfiguration config;
    ReadDeviceConfiguration(parameters, config);
    std::vector<std::string> names;
    for (const EventEntry& entry : config.events) {
      names.push_back(entry.name);
      EXPECT_EQ(entry.description, entry.name + " description");
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST(DeviceConfiguration, AnEventGetsItsGuidAndDescriptionFromItsKey) {
  struct Case {
    const char* guid;  // null: absent
    const char* description;
    GUID expected;
  };
  // Only a braced, parseable GUID is taken; absent, unparseable or unbraced text gives GUID_NULL,
  // and an absent description gives an empty string.
  const Case cases[] = {
      {"{11111111-1111-1111-0101-010101010101}", "Button 1", kFirst},
      {"{33333333-3333-3333-0303-030303030303}", nullptr, kThird},
      {nullptr, "No GUID", GUID_NULL},
      {"not a guid", "Broken", GUID_NULL},
      {"11111111-1111-1111-0101-010101010101", "Without braces", GUID_NULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid ? c.guid : "(absent)");
    test::TempDir folder;
    const RegistryKey parameters(folder / "parameters");
    const RegistryKey event = parameters.SubKey("Events").SubKey("Event3");
    std::filesystem::create_directories(event.Folder());
    if (c.guid) event.SetStringValue("GUID", c.guid);
    if (c.description) event.SetStringValue("", c.description);
    DeviceConfiguration config;
    ReadDeviceConfiguration(parameters, config);
    ASSERT_EQ(config.events.size(), 1u);
    EXPECT_EQ(config.events[0].guid, c.expected);
    EXPECT_EQ(config.events[0].description, c.description ? c.description : "");
  }
}

TEST(DeviceConfiguration, OnlyAPressFindsAnEventAndOnlyUnderTheNameEvent3) {
  // The lowercase "event3" with GUID_NULL comes before "Event3", so a lookup that ignored case
  // would return GUID_NULL.
  const std::vector<EventEntry> events = {
      {kFirst, "Event1", ""}, {GUID_NULL, "event3", ""}, {kThird, "Event3", ""}};
  struct Case {
    std::vector<EventEntry> table;
    std::uint8_t buttons;
    GUID expected;
  };
  // Only bit 0x10 counts: 0xFF finds the event and 0xEF does not. A table without an "Event3"
  // entry, or an empty table, gives GUID_NULL.
  const Case cases[] = {
      {events, 0x10, kThird},
      {events, 0xFF, kThird},
      {events, 0x00, GUID_NULL},
      {events, 0xEF, GUID_NULL},  // every bit but the press
      {{events[0], events[1]}, 0x10, GUID_NULL},
      {{}, 0x10, GUID_NULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.buttons} << " with " << c.table.size());
    EXPECT_EQ(LookupEvent(c.table, c.buttons), c.expected);
  }
}

}  // namespace
}  // namespace korvane::stidriver
