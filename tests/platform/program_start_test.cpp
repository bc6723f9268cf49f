// Starting a program that runs on its own: in the folder given, without
// arguments, nobody waiting for it and no child left behind.
#include "platform/common/program_start.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The file once it holds a whole line; empty when that never happens.
std::string WaitForLine(const fs::path& file) {
  for (int i = 0; i < 6000; ++i) {
    if (fs::exists(file)) {
      const std::string text = test::ReadFileBytes(file);
      if (!text.empty() && text.back() == '\n') return text;
    }
    std::this_thread::sleep_for(10ms);
  }
  return {};
}

TEST(StartProgram, RunsTheProgramInTheFolderWithoutArgumentsAndLeavesNoChild) {
  test::TempDir programs, folder;
  // Holds until told to go on, so the start is seen to return before it ends.
  test::WriteFileBytes(programs / "sender",
                       "#!/bin/sh\necho \"$# $(pwd) $(cat)\" > started.tmp\n"
                       "mv started.tmp started.txt\n"
                       "while [ ! -e go ]; do sleep 0.01; done\n"
                       "echo done > ended.txt\n");
  fs::permissions(programs / "sender", fs::perms::owner_all);
  std::string error;
  ASSERT_TRUE(platform::StartProgram(programs / "sender", folder.path(), error)) << error;
  // Standard input is empty, not the caller's.
  EXPECT_EQ(WaitForLine(folder / "started.txt"), "0 " + folder.path().string() + " \n");
  // The program is nobody's child here: nothing to wait for, no zombie.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  test::WriteFileBytes(folder / "go", "");
  EXPECT_EQ(WaitForLine(folder / "ended.txt"), "done\n");
}

TEST(StartProgram, SaysWhyAProgramDoesNotStart) {
  test::TempDir dir;
  test::WriteFileBytes(dir / "not-executable", "#!/bin/sh\n");
  struct Case {
    fs::path program, folder;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "missing", dir.path(), "No such file or directory"},
      {dir / "not-executable", dir.path(), "Permission denied"},
      {"/bin/true", dir / "no-folder", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(platform::StartProgram(c.program, c.folder, error)) << c.program;
    EXPECT_EQ(error, "cannot start " + c.program.string() + ": " + c.reason);
  }
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace korvane
