// korvane-cli: the program without a window.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/common/system_message.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/diagnostics.hpp"
#include "shell/cli/lint_command.hpp"

namespace {

constexpr char kUsage[] =
    "usage: korvane-cli check [--frames] [--chunk N] [FILE]\n"
    "       korvane-cli render (--template FILE [--cyrname N] [--ucase N] [--charset N] "
    "[--msgexp N] | --workdir DIR [--tab N] [--dry-run] [--type]) [--title TEXT] [FILE]\n"
    "       korvane-cli keys [--title TEXT] [--type] [FILE]\n"
    "       korvane-cli settings [--workdir DIR]\n"
    "       korvane-cli listen [--workdir DIR] [--port NAME] [--type]\n"
    "       korvane-cli usb [--sysfs DIR]\n"
    "       korvane-cli lint (--template FILE | --workdir DIR [--tab N])";

using Command = int (*)(const std::vector<std::string>&);

const std::map<std::string, Command> kCommands = {
    {"check", korvane::cli::RunCheck},        {"render", korvane::cli::RunRender},
    {"keys", korvane::cli::RunKeys},          {"settings", korvane::cli::RunSettings},
    {"listen", korvane::cli::RunListen},      {"usb", korvane::cli::RunUsb},
    {"lint", korvane::cli::RunLintArguments},
};

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Message boxes, the formatter's included, become lines on stderr.
  korvane::platform::StreamDesktop desktop(std::cerr);
  korvane::platform::SetSystemDesktop(&desktop);

  // --verbose, wherever it stands, shows the causes behind the messages.
  std::vector<std::string> args(argv + 1, argv + argc);
  const korvane::cli::VerboseLog log(std::cerr, korvane::cli::TakeVerboseFlag(args));

  const auto command = args.empty() ? kCommands.end() : kCommands.find(args.front());
  if (command == kCommands.end()) {
    std::cerr << kUsage << '\n';
    return korvane::cli::kExitUsage;
  }
  korvane::cli::FormatterNotice formatterNotice(std::cerr, command->first);
  try {
    return command->second(std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const std::exception& error) {
    std::cerr << "korvane-cli " << command->first << ": " << error.what() << '\n';
    return korvane::cli::kExitFailed;
  }
}
