// What a device's parameters key says: the debounce time, whether to poll
// the button and to send the wake-up write, and the still-image events.
#pragma once

#include <string>
#include <vector>

#include "platform/common/registry_key.hpp"
#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver {

inline constexpr std::size_t kMaxEvents = 3;
// The fixed widths of an event entry's texts, with their ending 0.
inline constexpr std::size_t kEventTextBytes = 200;

struct EventEntry {
  GUID guid;                // GUID_NULL when the key has none that parses
  std::string name;         // the subkey's name, "Event3"
  std::string description;  // its default value
};

struct DeviceConfiguration {
  std::uint32_t debounceMs = 5000;
  bool polling = false;
  bool remoteWakeup = false;
  std::vector<EventEntry> events;  // at most kMaxEvents
};

// Reads "DeviceData" and "Events" below `parameters` into `config`; values
// that are absent or out of range leave what `config` holds.
void ReadDeviceConfiguration(const platform::RegistryKey& parameters, DeviceConfiguration& config);

// The GUID of the event a button byte reports: a press (bit 0x10) is
// "Event3"; GUID_NULL when no entry has that exact name, or no press.
GUID LookupEvent(const std::vector<EventEntry>& events, std::uint8_t buttons);

}  // namespace korvane::stidriver
