// korvane-cli settings: a program folder's settings and indices as JSON.
#include <iostream>
#include <memory>
#include <string>

#include "platform/common/utf8_paths.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {

void AddSettingsCommand(CommandLine& line) {
  // Shared, so the option and the callback hold one string after this function returns; it
  // defaults to the current directory.
  const auto workdir = std::make_shared<std::string>(".");
  CLI::App& command = line.AddCommand(
      "settings", "Prints a program folder's Settings.dat and CurrentInd.ini as JSON.",
      "korvane-cli settings [--workdir DIR]", [workdir] {
        const auto folder = LoadProgramFolder(platform::PathOfUtf8(*workdir), "settings");
        if (!folder) return kExitFailed;
        PrintJsonLine(std::cout, SettingsJson(*folder));
        std::cout.flush();
        // Failed when writing the JSON left standard output in a failed state.
        return std::cout ? kExitDone : kExitFailed;
      });
  command.add_option("--workdir", *workdir, "the program folder")
      ->type_name("DIR")
      ->capture_default_str();
}

}  // namespace korvane::cli
