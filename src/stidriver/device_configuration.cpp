/*
 * Fills a DeviceConfiguration from a device's registry parameters and maps a button reading to an
 * event GUID. The event list is replaced only when an Events key exists. Each DeviceData value
 * overrides what config held only when it is present, short enough and in range.
 */
#include "stidriver/device_configuration.hpp"

#include <cstdlib>
#include <optional>

namespace korvane::stidriver {
namespace {

using platform::RegistryKey;

// A "DeviceData" value as a number; a value that does not fit the 7-byte
// buffer (6 characters and the ending 0) counts as absent.
std::optional<long> NumberValue(const RegistryKey& key, const char* name) {
  const auto text = key.StringValue(name);
  // "10000" has 5 characters and passes, while "1234567" does not; atol reads text that is not a
  // number as 0.
  if (!text || text->size() > 6) return std::nullopt;
  return std::atol(text->c_str());
}

std::string FixedWidth(std::string text) {
  // The text is cut to kEventTextBytes - 1 characters, leaving room for an ending 0 as in a fixed
  // buffer.
  if (text.size() >= kEventTextBytes) text.resize(kEventTextBytes - 1);
  return text;
}

}  // namespace

void ReadDeviceConfiguration(const RegistryKey& parameters, DeviceConfiguration& config) {
  const RegistryKey events = parameters.SubKey("Events");
  if (events.Exists()) {
    config.events.clear();
    // Reading stops at kMaxEvents entries, or at the first subkey name that cannot be read.
    const std::size_t count = std::min(events.SubKeyCount(), kMaxEvents);
    for (std::size_t index = 0; index < count; ++index) {
      const auto name = events.SubKeyName(index);
      if (!name) break;
      const RegistryKey event = events.SubKey(*name);
      EventEntry entry;
      entry.name = FixedWidth(*name);
      entry.description = FixedWidth(event.StringValue("").value_or(""));
      // A GUID must begin with '{'; one that does not parse becomes GUID_NULL.
      if (const auto text = event.StringValue("GUID"); text && text->starts_with('{'))
        entry.guid = platform::ParseGuid(*text).value_or(GUID_NULL);
      config.events.push_back(entry);
    }
  }
  const RegistryKey data = parameters.SubKey("DeviceData");
  if (!data.Exists()) return;
  // Out-of-range values, such as 200 or 20000, leave the debounce as it was.
  if (const auto debounce = NumberValue(data, "DebounceTime");
      debounce && *debounce >= 500 && *debounce <= 10000)
    config.debounceMs = static_cast<std::uint32_t>(*debounce);
  if (const auto polling = NumberValue(data, "Polling");
      polling && (*polling == 0 || *polling == 1))
    config.polling = *polling == 1;
  if (const auto wakeup = NumberValue(data, "RemoteWakeup");
      wakeup && (*wakeup == 0 || *wakeup == 1))
    config.remoteWakeup = *wakeup == 1;
}

GUID LookupEvent(const std::vector<EventEntry>& events, std::uint8_t buttons) {
  // Only bit 0x10 is tested: when it is set, the entry named Event3 supplies the GUID. When no
  // entry matches, the result is GUID_NULL.
  const std::string key = (buttons & 0x10) != 0 ? "Event3" : "";
  for (const EventEntry& entry : events) {
    if (entry.name == key) return entry.guid;
  }
  return GUID_NULL;
}

}  // namespace korvane::stidriver
