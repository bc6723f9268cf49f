/*
 * Copies the component files from the build output into a temporary program folder. It then points
 * KORVANE_REGISTRY at a temporary registry for this process and can register the copied library
 * with korvane-regsvr.
 */
#include "support/formatter_folder.hpp"

#include <stdlib.h>

#include <stdexcept>

#include "support/process.hpp"

namespace korvane::test {

namespace fs = std::filesystem;

FormatterFolder::FormatterFolder(bool registered) {
  fs::create_directories(folder());
  for (const char* file : {"libtavlin.so", "codes.txt"}) {
    fs::copy_file(fs::path(KORVANE_BIN_DIR) / file, folder() / file);
  }
  // This is set before korvane-regsvr starts, so the child inherits it and registers into the
  // temporary registry.
  setenv("KORVANE_REGISTRY", registry().c_str(), 1);
  if (!registered) return;
  const ProcessResult result = RunProcess(BuiltProgram("korvane-regsvr"), {library()});
  if (result.exitCode != 0) throw std::runtime_error("korvane-regsvr failed: " + result.err);
}

FormatterFolder::~FormatterFolder() {
  // Later code in the process no longer sees the temporary registry.
  unsetenv("KORVANE_REGISTRY");
}

}  // namespace korvane::test
