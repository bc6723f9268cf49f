// Runs a program of the build with given standard input and collects its
// exit status and output, as a shell user would see them.
#pragma once

#include <string>
#include <vector>

namespace korvane::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when the process did not exit normally (a crash)
  std::string out;
  std::string err;
};

// `input` is written to the program's standard input, which is then closed.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

// Where a child's output goes: into the named files, or standard output
// into `outFd` (a pipe's write end the test holds); the test's own streams
// otherwise.
struct ChildStreams {
  std::string out;
  std::string err;
  int outFd = -1;
};

// A program running beside the test; ended (SIGTERM) with the object.
class ChildProcess {
 public:
  // Standard output goes to `output` when it is given.
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::string& output = "")
      : ChildProcess(program, args, ChildStreams{.out = output, .err = "", .outFd = -1}) {}
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const ChildStreams& streams);
  ~ChildProcess();
  void Signal(int signal);
  // The exit status; -1 when the process did not exit normally.
  int Wait();
  // Whether the process has not ended yet (it is not waited for).
  bool Running();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

 private:
  int pid_ = -1;
  bool waited_ = false;
  int status_ = 0;
};

// The path of a program built into the output folder.
std::string BuiltProgram(const std::string& name);

// A program's output line by line, without the line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace korvane::test
