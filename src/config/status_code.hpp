// Status codes shown by the status display; each travels with a delay in
// milliseconds that holds back the next status.
#pragma once

#include <cstdint>

namespace korvane {

enum StatusCode : std::int32_t {
  kStatusReady = 0,
  kStatusDisconnected = 1,
  kStatusConnected = 2,
  kStatusReadingError = 3,
  kStatusPortNotOpen = 4,
  kStatusReadOk = 9,
};

struct StatusPush {
  std::int32_t code;
  std::int32_t delay;
  friend bool operator==(const StatusPush&, const StatusPush&) = default;
};

}  // namespace korvane
