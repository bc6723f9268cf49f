// What loading a file of the program folder gave up. Loading never fails:
// what cannot be read keeps its default. The report tells the host what
// that was, and the host shows it (korvane-cli on stderr); the loaders
// never print.
#pragma once

#include <string>
#include <vector>

namespace korvane {

struct LoadReport {
  // Whether the file was there at all, readable or not.
  bool found = false;
  // Each thing that was ignored and what stands in for it, in the order
  // of the file: "truncated after tab 1 (2 tabs read); the defaults are
  // used for the rest". Empty for a file that was read whole.
  std::vector<std::string> ignored;
};

}  // namespace korvane
