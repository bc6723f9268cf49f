// A delivery as the command line prints it.
#pragma once

#include "delivery/document_delivery.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

// {"tab": 0, "mode": "file", "path": "...", "text": "..."}; "path" only for
// files.
Json DeliveryJson(const Delivery& delivery);

}  // namespace korvane::cli
