// The command line of korvane-cli and of the tools, parsed alike by CLI11:
// --help prints usage on standard output and exits 0, --version prints the
// program and its version, options take "--name value" or "--name=value",
// and a bad option or value is named on stderr above the usage line of the
// command, with the exit status of bad usage.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace korvane::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

class CommandLine {
 public:
  // `usage` follows "usage: " (more forms on lines of their own, indented
  // to line up); the version is the project's.
  CommandLine(std::string program, const std::string& description, std::string usage);

  CLI::App& App() { return app_; }

  // A command of the program, with its usage and the work it runs once the
  // command line chose it and parsed well; the work returns the exit status.
  CLI::App& AddCommand(const std::string& name, const std::string& description, std::string usage,
                       std::function<int()> run);
  // The work of a program without commands.
  void SetRun(std::function<int()> run);
  // Called with the chosen command (the program itself when it has none)
  // once the arguments parsed well, before its work.
  void SetBeforeRun(std::function<void(const CLI::App& chosen)> beforeRun) {
    beforeRun_ = std::move(beforeRun);
  }

  // Parses the arguments and runs the work chosen; the exit status.
  int Run(int argc, char** argv);

  // A mistake found in parsed arguments (options that exclude each other,
  // one of two required): told like a parse error; the exit status.
  int UsageError(const std::string& command, const std::string& message) const;

 private:
  class Formatter;

  int UsageError(const CLI::App& command, const std::string& message) const;

  std::string program_;
  CLI::App app_;
  std::shared_ptr<Formatter> formatter_;
  std::map<const CLI::App*, std::function<int()>> runs_;
  std::function<void(const CLI::App&)> beforeRun_;
};

}  // namespace korvane::cli
