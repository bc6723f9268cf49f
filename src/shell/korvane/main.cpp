// korvane: the desktop program.
#include "shell/korvane/korvane_app.hpp"

int main(int argc, char** argv) {
  return korvane::CKorvaneApp().InitInstance(argc, argv);
}
