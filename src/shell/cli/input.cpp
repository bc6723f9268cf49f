/*
 * Reads a command's whole input, from a named file or standard input, into a byte string. It also
 * turns UTF-8 file bytes into UTF-16 text without a leading byte-order mark.
 */
#include "shell/cli/input.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane::cli {

std::optional<std::string> ReadInput(const std::string& path, std::string& error) {
  const bool standardInput = path.empty() || path == "-";
  std::ifstream file;
  if (!standardInput) {
    const std::filesystem::path name = platform::PathOfUtf8(path);
    // Binary mode keeps the bytes exactly as stored, line endings included.
    file.open(name, std::ios::binary);
    if (!file) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    // A folder opens, and then reads as nothing at all: a template checked
    // or a document rendered as empty instead of the mistake told.
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
      error = "cannot read " + path + ": " + std::strerror(EISDIR);
      return std::nullopt;
    }
  }
  std::istream& in = standardInput ? std::cin : file;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // Only a hard read error counts; an empty input gives an empty string, not an error.
  if (in.bad()) {
    error = "cannot read " + (standardInput ? std::string("standard input") : path);
    return std::nullopt;
  }
  return std::move(bytes).str();
}

std::u16string Utf8FileText(std::string_view bytes) {
  // Example: the bytes EF BB BF 61 become u"a"; a mark anywhere but the start is kept.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return platform::Utf8ToUtf16(bytes);
}

}  // namespace korvane::cli
