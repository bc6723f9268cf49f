// Services the host program shares with the libraries it loads at run time.
// A component library carries its own copy of this layer; where the program
// exports a service under a C name, the program's one is the one that
// counts (the desktop for messages, the log sink, ...).
#pragma once

namespace korvane::platform {

// The address of a symbol the program exports by `name`; null when it
// exports none.
void* FindHostSymbol(const char* name);

}  // namespace korvane::platform
