// The statuses the operator is shown about the reader: pushed by the reader
// link, the document pipeline and the presence poll, shown one at a time by
// the status queue. Each travels with a delay in milliseconds that holds
// back the next status.
#pragma once

#include <cstdint>

namespace korvane {

enum StatusCode : std::int32_t {
  kStatusReady = 0,         // "Ready": at start, after a read, the port opened
  kStatusDisconnected = 1,  // the reader was unplugged
  kStatusConnected = 2,     // the reader was plugged in
  kStatusReadingError = 3,  // a read that could not be recognised
  kStatusPortNotOpen = 4,   // the port was closed on request
  kStatusReadOk = 9,        // a read recognised without error
};

struct StatusPush {
  std::int32_t code;
  std::int32_t delay;
  friend bool operator==(const StatusPush&, const StatusPush&) = default;
};

}  // namespace korvane
