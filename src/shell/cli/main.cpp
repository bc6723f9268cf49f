// korvane-cli: the program without a window.
#include <iostream>
#include <string>
#include <vector>

#include "shell/cli/commands.hpp"

namespace {

constexpr char kUsage[] = "usage: korvane-cli check [--frames] [--chunk N] [FILE]";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) {
    std::cerr << kUsage << '\n';
    return korvane::cli::kExitUsage;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "check")
      return korvane::cli::RunCheck(args);
  } catch (const std::exception& error) {
    std::cerr << "korvane-cli " << command << ": " << error.what() << '\n';
    return korvane::cli::kExitFailed;
  }
  std::cerr << kUsage << '\n';
  return korvane::cli::kExitUsage;
}
