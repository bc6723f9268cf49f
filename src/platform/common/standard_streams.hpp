// Standard input, output and error carry bytes as they are: a program's
// output (korvane-cli's JSON lines) is the same on every system, with no CR
// put before each LF where the C library would translate text.
#pragma once

namespace korvane::platform {

// Call before anything is read or written.
void UseBinaryStandardStreams();

}  // namespace korvane::platform
