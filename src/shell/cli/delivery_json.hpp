// A delivery as the command line prints it.
#pragma once

#include "delivery/document_delivery.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

// {"tab": 0, "mode": "file", "path": "...", "text": "...", "written": true};
// "path" and "written" (false when the file could not be written, or for a
// dry run) only for files.
Json DeliveryJson(const Delivery& delivery);

}  // namespace korvane::cli
