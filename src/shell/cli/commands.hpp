// The commands of korvane-cli. Each adds itself, with its options, to the
// program's command line; its work returns the exit status: 0 done, 1 the
// work failed, 2 bad usage.
#pragma once

#include "shell/cli/command_line.hpp"

namespace korvane::cli {

void AddCheckCommand(CommandLine& line);
void AddRenderCommand(CommandLine& line);
void AddKeysCommand(CommandLine& line);
void AddSettingsCommand(CommandLine& line);
void AddListenCommand(CommandLine& line);
void AddUsbCommand(CommandLine& line);
void AddLintCommand(CommandLine& line);
void AddInvokeCommand(CommandLine& line);

}  // namespace korvane::cli
