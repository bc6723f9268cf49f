// What a read tells the operator: "Ready" for a document without defects;
// otherwise "Reading error!", held for three seconds, then "Ready".
#pragma once

#include <cstdint>
#include <vector>

#include "device/status_code.hpp"

namespace korvane {

// The statuses to push, in order, for a message with `defects` defects (a
// failed read and a message without lines count at least one).
std::vector<StatusPush> ReadStatuses(std::int32_t defects);

}  // namespace korvane
