// korvane-cli settings: a program folder's settings and indices as JSON.
#include <iostream>

#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {

int RunSettings(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {}, {"--workdir"});
  if (!parsed || !parsed->positionals.empty()) {
    std::cerr << "usage: korvane-cli settings [--workdir DIR]\n";
    return kExitUsage;
  }
  const auto folder = LoadProgramFolder(parsed->Value("--workdir", "."), "settings");
  if (!folder) return kExitFailed;
  PrintJsonLine(std::cout, SettingsJson(*folder));
  std::cout.flush();
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
