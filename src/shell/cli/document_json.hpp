// A checked reader message as the command line prints it.
#pragma once

#include <cstdint>

#include "recognition/message_recognition.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {

// {"kind": 2, "defects": 0, "deliver": true, "lines": [...], "statuses":
// [[9, 0]]}, and for a magnetic-stripe card "familyName" and "givenNames";
// `kind` is the document kind after the message.
Json DocumentJson(const RecognizedMessage& message, std::int32_t kind);

}  // namespace korvane::cli
