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
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/pseudo_terminal.hpp"

namespace {

constexpr char kUsage[] =
    "usage: reader-sim [--pause MS] [--chunk N] [--chunk-pause MS] [--linger MS] [FILE...]";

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

bool Number(const std::string& text, long& value) {
  try {
    size_t used = 0;
    value = std::stol(text, &used);
    return used == text.size() && value >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  long pause = 200, chunk = 0, chunkPause = 0, linger = 500;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    long* option = arg == "--pause"         ? &pause
                   : arg == "--chunk"       ? &chunk
                   : arg == "--chunk-pause" ? &chunkPause
                   : arg == "--linger"      ? &linger
                                            : nullptr;
    if (option != nullptr) {
      if (i + 1 >= argc || !Number(argv[++i], *option)) {
        std::cerr << kUsage << '\n';
        return 2;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::cerr << kUsage << '\n';
      return 2;
    } else {
      files.push_back(arg);
    }
  }

  std::vector<std::string> documents;
  if (files.empty()) {
    documents = DocumentsOf(std::cin);
  } else {
    for (const std::string& file : files) {
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        std::cerr << "reader-sim: cannot open " << file << '\n';
        return 1;
      }
      documents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    if (d > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    const std::string frame = Frame(documents[d]);
    const size_t size = chunk > 0 ? static_cast<size_t>(chunk) : frame.size();
    for (size_t at = 0; at < frame.size(); at += size) {
      if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(chunkPause));
      if (!terminal.Write(std::string_view(frame).substr(at, size))) {
        std::cerr << "reader-sim: the port is gone\n";
        return 1;
      }
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(linger));
  return 0;
}
