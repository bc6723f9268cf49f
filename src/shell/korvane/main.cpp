// korvane: the desktop program.
#include <cstdlib>
#include <string>

#include "platform/common/component_registry.hpp"
#include "shell/cli/command_line.hpp"
#include "shell/korvane/korvane_app.hpp"

namespace {

// The demonstration is a script beside the program: it starts a simulated
// reader, a target window and korvane itself, on a virtual display where
// there is none.
int RunDemo() {
  const auto script =
      korvane::platform::ModuleFolder(reinterpret_cast<const void*>(&RunDemo)) / "korvane-demo";
  return std::system(("\"" + script.string() + "\"").c_str()) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  korvane::KorvaneOptions options;
  bool demo = false;
  korvane::cli::CommandLine line(
      "korvane",
      "Korvane: reads identity documents from a document reader and types them into the "
      "window in front, or writes them to files. Runs in the tray.",
      "korvane [--sysfs DIR] [FILE]\n"
      "       korvane --demo");
  CLI::App& app = line.App();
  app.add_option("--sysfs", options.sysfsRoot,
                 "the sysfs root the USB presence poll reads (for tests and demonstrations)")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_flag("--demo", demo,
               "show korvane at work: a simulated reader's documents typed into a window");
  // A file name is taken as a plain start; Qt's own options (-platform ...)
  // are Qt's.
  app.allow_extras();
  line.SetRun(
      [&] { return demo ? RunDemo() : korvane::CKorvaneApp(options).InitInstance(argc, argv); });
  return line.Run(argc, argv);
}
