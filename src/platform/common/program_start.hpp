// Starting another program and leaving it to run on its own.
#pragma once

#include <filesystem>
#include <string>

namespace korvane::platform {

// Starts `program` without arguments, with `folder` as its working
// directory and standard input from nowhere, and returns once it runs (it
// is not waited for, and it leaves no zombie behind when it ends); false
// with the reason in `error` when it could not be started. The programs
// started this way have no window of their own to show: "minimised, taking
// the focus" leaves the focus where it is, with the window in front.
bool StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                  std::string& error);

}  // namespace korvane::platform
