// scanner-sim --socket PATH: a card scanner served on a local socket, for
// sti-host and the driver to talk to. SIGUSR1 presses its button; SIGINT
// or SIGTERM ends it. One line per exchange on standard output.
#include <signal.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "scanner_sim.hpp"
#include "shell/cli/command_line.hpp"

namespace {

struct Options {
  std::string socket;
  int status = 0;
};

int Run(const Options& options) {
  // Taken by sigwait below, on this thread only.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGUSR1);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::mutex output;
  const auto say = [&output](const std::string& line) {
    std::lock_guard lock(output);
    std::cout << line << std::endl;
  };
  korvane::tools::ScannerSim scanner(options.socket, say);
  if (!scanner.Serving()) {
    std::cerr << "scanner-sim: " << scanner.Error() << '\n';
    return korvane::cli::kExitFailed;
  }
  scanner.SetStatus(static_cast<std::uint8_t>(options.status));
  say("ready " + options.socket);
  for (;;) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) continue;
    if (signal != SIGUSR1) break;
    scanner.PressButton();
    say("press");
  }
  say("stopped");
  return korvane::cli::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  korvane::cli::CommandLine line(
      "scanner-sim",
      "A card scanner served on a local socket, for the scanner-button driver. SIGUSR1 presses "
      "its button; SIGINT or SIGTERM ends it.",
      "scanner-sim --socket PATH [--status N]");
  CLI::App& app = line.App();
  app.add_option("--socket", options.socket, "the socket to serve on (the driver's port name)")
      ->type_name("PATH")
      ->required();
  app.add_option("--status", options.status, "the status register at start (0 to 255)")
      ->type_name("N")
      ->check(CLI::Range(0, 255));
  line.SetRun([&options] { return Run(options); });
  return line.Run(argc, argv);
}
