// reader-sim: a document reader on a pseudo-terminal. It prints the device
// path, waits until a program opens it as its serial port, then sends each
// document as one framed message (STX, lines separated by CR, ETX).
//
//   reader-sim [--pause MS] [--chunk N] [--chunk-pause MS] [--linger MS] [FILE...]
//
// Each FILE is one document; without FILE, documents are read from standard
// input, separated by blank lines. "--chunk N" sends frames in pieces of N
// bytes, "--chunk-pause" waits between the pieces. After the last document
// the simulator waits "--linger" ms and exits, which hangs the port up.
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/log.hpp"
#include "platform/posix/pseudo_terminal.hpp"
#include "shell/cli/command_line.hpp"

namespace {

// STX, the lines separated by CR, ETX.
std::string Frame(const std::string& document) {
  std::string frame = "\x02";
  std::istringstream lines(document);
  bool first = true;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!first) frame += '\r';
    frame += line;
    first = false;
  }
  return frame + "\x03";
}

std::vector<std::string> DocumentsOf(std::istream& in) {
  std::vector<std::string> documents;
  std::string current;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line == "\r") {
      if (!current.empty()) documents.push_back(current);
      current.clear();
    } else {
      current += line + "\n";
    }
  }
  if (!current.empty()) documents.push_back(current);
  return documents;
}

struct Options {
  long pause = 200;
  long chunk = 0;
  long chunkPause = 0;
  long linger = 500;
  std::vector<std::string> files;
};

int Run(const Options& options) {
  std::vector<std::string> documents;
  if (options.files.empty()) {
    documents = DocumentsOf(std::cin);
  } else {
    for (const std::string& file : options.files) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        std::cerr << "reader-sim: cannot open " << file << ": "
                  << korvane::platform::ErrnoText(errno) << '\n';
        return 1;
      }
      // A folder opens, and its first read fails: told here, where the
      // read would have thrown out of the program.
      std::error_code ignored;
      if (std::filesystem::is_directory(file, ignored)) {
        std::cerr << "reader-sim: cannot read " << file << ": "
                  << korvane::platform::ErrnoText(EISDIR) << '\n';
        return 1;
      }
      std::ostringstream bytes;
      bytes << in.rdbuf();
      documents.push_back(std::move(bytes).str());
    }
  }

  korvane::platform::PseudoTerminal terminal;
  std::string error;
  if (!terminal.Open(error)) {
    std::cerr << "reader-sim: " << error << '\n';
    return 1;
  }
  std::cout << terminal.DevicePath() << std::endl;
  if (!terminal.WaitUntilRaw(std::chrono::seconds(30))) {
    std::cerr << "reader-sim: nobody opened " << terminal.DevicePath() << '\n';
    return 1;
  }

  for (size_t d = 0; d < documents.size(); ++d) {
    if (d > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.pause));
    const std::string frame = Frame(documents[d]);
    const size_t size = options.chunk > 0 ? static_cast<size_t>(options.chunk) : frame.size();
    for (size_t at = 0; at < frame.size(); at += size) {
      if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options.chunkPause));
      if (!terminal.Write(std::string_view(frame).substr(at, size))) {
        std::cerr << "reader-sim: the port is gone\n";
        return 1;
      }
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(options.linger));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  korvane::cli::CommandLine line(
      "reader-sim", "A document reader on a pseudo-terminal, for tests and demonstrations.",
      "reader-sim [--pause MS] [--chunk N] [--chunk-pause MS] [--linger MS] [FILE...]");
  CLI::App& app = line.App();
  const auto milliseconds = CLI::Range(0L, 3'600'000L).description("");
  app.add_option("--pause", options.pause, "milliseconds between documents")
      ->type_name("MS")
      ->check(milliseconds)
      ->capture_default_str();
  app.add_option("--chunk", options.chunk, "send each frame in pieces of N bytes (0: whole)")
      ->type_name("N")
      ->check(CLI::Range(0L, 1L << 20).description(""))
      ->capture_default_str();
  app.add_option("--chunk-pause", options.chunkPause, "milliseconds between the pieces")
      ->type_name("MS")
      ->check(milliseconds)
      ->capture_default_str();
  app.add_option("--linger", options.linger,
                 "milliseconds to wait after the last document before hanging up")
      ->type_name("MS")
      ->check(milliseconds)
      ->capture_default_str();
  app.add_option("FILE", options.files,
                 "one document each; without FILE, documents separated by blank lines on "
                 "standard input")
      ->type_name("");
  line.SetRun([&options] { return Run(options); });
  return line.Run(argc, argv);
}
