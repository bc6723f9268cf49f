#include "shell/cli/input.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/common/utf8_paths.hpp"

namespace korvane::cli {

std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
  const bool standardInput = path.empty() || path == "-";
  std::ifstream file;
  if (!standardInput) {
    file.open(platform::PathOfUtf8(path), std::ios::binary);
    if (!file) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  std::istream& in = standardInput ? std::cin : file;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + (standardInput ? std::string("standard input") : path);
    return std::nullopt;
  }
  return std::move(bytes).str();
}

}  // namespace korvane::cli
