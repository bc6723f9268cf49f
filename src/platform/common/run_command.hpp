// Runs a command line through the system's shell and waits for it, as a
// daemon runs the program configured for an event.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvane::platform {

// `environment` adds to (or replaces in) the program's own environment.
// The command's exit status; -1 when it could not be started or did not
// exit normally (the reason is logged).
int RunCommand(const std::string& command,
               const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace korvane::platform
