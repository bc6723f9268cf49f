// The scanner's status protocol on its bulk pipes, each exchange under the
// device lock: read the status, clear a pending condition, read the
// button. They talk to the device object through its own operations.
#pragma once

#include <cstdint>

#include "stidriver/sti_usd.hpp"

namespace korvane::stidriver {

inline constexpr std::uint8_t kStatusCondition = 0x30;
inline constexpr std::uint8_t kStatusPowerSave = 0x10;
inline constexpr std::uint8_t kStatusBusy = 0x07;
inline constexpr std::uint8_t kButtonPressed = 0x10;

// One status byte.
HRESULT ReadStatus(IStiUSD& device, std::uint8_t& status);

// Acknowledges a condition the scanner reports (up to 8 times), then sends
// the wake-up write when `remoteWakeup`; `condition` tells whether there
// was one.
HRESULT ClearStatus(IStiUSD& device, bool remoteWakeup, bool& condition);

// The button byte; 0 without an exchange when polling is off.
HRESULT ReadButtons(IStiUSD& device, bool polling, std::uint8_t& buttons);

}  // namespace korvane::stidriver
