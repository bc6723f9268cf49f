// A status as the command line prints it.
#pragma once

#include <cstdint>

#include "shell/cli/json_line.hpp"
#include "shell/status_recorder.hpp"

namespace korvane::cli {

// {"status": 3, "text": "Status: Reading error!", "beeps": 3,
//  "popup": {"kind": "error", "text": "Reading error!", "ms": 4000}};
// "popup" only when one showed.
Json StatusJson(std::int32_t code, const ShownStatus& shown);

}  // namespace korvane::cli
