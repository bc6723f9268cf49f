// korvane: the desktop program.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/common/program_folders.hpp"
#include "shell/cli/command_line.hpp"
#include "shell/korvane/korvane_app.hpp"
#include "shell/user_program_folder.hpp"

namespace {

// The demonstration is a script of the installation: it starts a simulated
// reader, a target window and korvane itself, on a virtual display where
// there is none.
int RunDemo() {
  const auto script =
      korvane::InstallationOf(korvane::platform::OwnProgramFolder()).components / "korvane-demo";
  return std::system(("\"" + script.string() + "\"").c_str()) == 0 ? 0 : 1;
}

// Makes the user's program folder ready without starting the program, for
// what runs in it without a desktop (korvane-cli listen in a user service).
int PrepareUserFolder() {
  const auto folder = korvane::UserProgramFolder();
  if (!folder) {
    std::cerr << "korvane: neither $XDG_DATA_HOME nor $HOME is set: no program folder\n";
    return korvane::cli::kExitFailed;
  }
  std::string error;
  if (!korvane::PrepareProgramFolder(
          *folder, korvane::InstallationOf(korvane::platform::OwnProgramFolder()), error)) {
    std::cerr << "korvane: " << error << '\n';
    return korvane::cli::kExitFailed;
  }
  std::cout << folder->string() << '\n';
  return korvane::cli::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  korvane::KorvaneOptions options;
  bool demo = false;
  bool prepare = false;
  korvane::cli::CommandLine line(
      "korvane",
      "Korvane: reads identity documents from a document reader and types them into the "
      "window in front, or writes them to files. Runs in the tray.",
      "korvane [--workdir DIR] [--sysfs DIR] [FILE]\n"
      "       korvane --prepare-folder\n"
      "       korvane --demo");
  CLI::App& app = line.App();
  app.add_option("--workdir", options.workdir,
                 "the program folder (Settings.dat, CurrentInd.ini, Options.ini); by default "
                 "the user's own, korvane/ in $XDG_DATA_HOME, made on the first start (a "
                 "build's program runs in the current directory)")
      ->type_name("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  app.add_option("--sysfs", options.sysfsRoot,
                 "the sysfs root the USB presence poll reads (for tests and demonstrations)")
      ->type_name("DIR")
      ->capture_default_str();
  app.add_flag("--prepare-folder", prepare,
               "make the user's program folder ready, print its path and exit");
  app.add_flag("--demo", demo,
               "show korvane at work: a simulated reader's documents typed into a window");
  // A file name is taken as a plain start; Qt's own options (-platform ...)
  // are Qt's.
  app.allow_extras();
  line.SetRun([&] {
    if (demo) return RunDemo();
    if (prepare) return PrepareUserFolder();
    return korvane::CKorvaneApp(options).InitInstance(argc, argv);
  });
  return line.Run(argc, argv);
}
