// The desktop program's start-up: the single-instance guard, then the main
// window's run until the operator exits.
#pragma once

#include <filesystem>

namespace korvane {

struct KorvaneOptions {
  std::filesystem::path sysfsRoot = "/sys";
  // The program folder; empty: the user's own for an installed program, the
  // current directory for a build's.
  std::filesystem::path workdir;
};

class CKorvaneApp {
 public:
  explicit CKorvaneApp(KorvaneOptions options) : options_(std::move(options)) {}
  // The whole run; the process's exit status.
  int InitInstance(int argc, char** argv);

 private:
  KorvaneOptions options_;
};

}  // namespace korvane
