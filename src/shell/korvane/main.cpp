// korvane: the desktop program.
#include "shell/cli/command_line.hpp"
#include "shell/korvane/korvane_app.hpp"

int main(int argc, char** argv) {
  korvane::KorvaneOptions options;
  korvane::cli::CommandLine line(
      "korvane",
      "Korvane: reads identity documents from a document reader and types them into the "
      "window in front, or writes them to files. Runs in the tray.",
      "korvane [--sysfs DIR] [FILE]");
  CLI::App& app = line.App();
  app.add_option("--sysfs", options.sysfsRoot,
                 "the sysfs root the USB presence poll reads (for tests and demonstrations)")
      ->type_name("DIR")
      ->capture_default_str();
  // A file name is taken as a plain start; Qt's own options (-platform ...)
  // are Qt's.
  app.allow_extras();
  line.SetRun([&] { return korvane::CKorvaneApp(options).InitInstance(argc, argv); });
  return line.Run(argc, argv);
}
