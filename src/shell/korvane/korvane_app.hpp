// The desktop program's start-up: the single-instance guard, then the main
// window's run until the operator exits.
#pragma once

namespace korvane {

class CKorvaneApp {
 public:
  // The whole run; the process's exit status.
  int InitInstance(int argc, char** argv);
};

}  // namespace korvane
