// korvane-cli: the program without a window.
#include <iostream>
#include <optional>
#include <string>

#include "platform/common/program_arguments.hpp"
#include "platform/common/standard_streams.hpp"
#include "platform/common/system_message.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/diagnostics.hpp"

int main(int argc, char** argv) {
  using namespace korvane::cli;
  // Set before any output is written, so both streams pass bytes unchanged from the start.
  korvane::platform::UseBinaryStandardStreams();
  // Unties the C++ streams from C stdio, so output here should go only through std::cout and
  // std::cerr.
  std::ios::sync_with_stdio(false);
  // Message boxes, the formatter's included, become lines on stderr.
  korvane::platform::StreamDesktop desktop(std::cerr);
  // Registered for the whole run: main returns right after Run, so nothing uses it afterwards.
  korvane::platform::SetSystemDesktop(&desktop);

  CommandLine line("korvane-cli",
                   "Korvane without a window: checks and renders documents of a reader, plays "
                   "key scripts, runs the reader link and calls the formatter component.",
                   "korvane-cli COMMAND [OPTIONS] [--verbose]\n"
                   "       korvane-cli COMMAND --help");
  // Bound by the parser; it is read only in the before-run hook, after parsing has set it.
  bool verbose = false;
  line.App().add_flag("--verbose", verbose,
                      "write the diagnostics log on stderr: the causes behind the messages");
  AddCheckCommand(line);
  AddRenderCommand(line);
  AddKeysCommand(line);
  AddSettingsCommand(line);
  AddListenCommand(line);
  AddUsbCommand(line);
  AddLintCommand(line);
  AddInvokeCommand(line);

  std::optional<VerboseLog> log;
  std::optional<FormatterNotice> formatterNotice;
  std::string name = "korvane-cli";
  // Runs once the command is parsed: the error prefix gains the command's name, and the log and
  // notice are built only now, so they see the parsed --verbose flag.
  line.SetBeforeRun([&](const CLI::App& command) {
    name += " " + command.get_name();
    log.emplace(std::cerr, verbose);
    formatterNotice.emplace(std::cerr, command.get_name());
  });
  try {
    // Arguments are UTF-8 whatever code page the system gave them in.
    korvane::platform::ProgramArguments arguments(argc, argv);
    return line.Run(arguments.Argc(), arguments.Argv());
  } catch (const std::exception& error) {
    // The prefix has the command's name only if the failure came after the before-run hook;
    // otherwise it is "korvane-cli" alone.
    std::cerr << name << ": " << error.what() << '\n';
    return kExitFailed;
  }
}
