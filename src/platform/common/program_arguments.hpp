// The program's command-line arguments as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace korvane::platform {

// What main() was given, as UTF-8. On Windows main()'s argv holds the
// arguments in the ANSI code page, where a letter it lacks arrives as "?",
// so they are read again from the process's wide command line; on POSIX
// argv is taken as it stands. Argc() and Argv() give the same strings in
// main()'s shape for parsers that take that (Argv() ends with a null).
class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int Argc() const { return static_cast<int>(values_.size()); }
  char** Argv() { return pointers_.data(); }

 private:
  std::vector<std::string> values_;
  std::vector<char*> pointers_;
};

// The backend's part: the arguments of this process as UTF-8; `argc` and
// `argv` are main()'s.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace korvane::platform
