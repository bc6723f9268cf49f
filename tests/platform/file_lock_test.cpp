#include "platform/common/file_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "support/own_file_system.hpp"
#include "support/temp_dir.hpp"
#include "support/unprivileged_child.hpp"

namespace korvane::platform {
namespace {

using namespace std::chrono_literals;

TEST(FileLock, OneHolderAtATimeEvenWithinOneProcess) {
  test::TempDir dir;
  std::string error;
  FileLock first = FileLock::Acquire(dir / "x.lock", 0ms, error);
  ASSERT_TRUE(first.Held()) << error;

  FileLock second = FileLock::Acquire(dir / "x.lock", 0ms, error);
  EXPECT_FALSE(second.Held());
  EXPECT_NE(error.find("held by another process"), std::string::npos) << error;

  // A moved lock is still held, by its new owner only.
  FileLock moved = std::move(first);
  EXPECT_FALSE(first.Held());
  EXPECT_FALSE(FileLock::Acquire(dir / "x.lock", 0ms, error).Held());
  moved.Release();
  EXPECT_TRUE(FileLock::Acquire(dir / "x.lock", 0ms, error).Held()) << error;
}

TEST(FileLock, ALockHeldByACrashedProcessIsFree) {
  test::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string error;
    FileLock held = FileLock::Acquire(dir / "x.lock", 0ms, error);
    const char state = held.Held() ? 'y' : 'n';
    if (write(ready[1], &state, 1) != 1) _exit(1);
    pause();  // until killed, still holding it
    _exit(0);
  }
  close(ready[1]);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  close(ready[0]);
  ASSERT_EQ(state, 'y');
  std::string error;
  EXPECT_FALSE(FileLock::Acquire(dir / "x.lock", 0ms, error).Held());

  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(FileLock::Acquire(dir / "x.lock", 0ms, error).Held()) << error;
}

TEST(FileLock, ALockFileThatCannotBeOpenedFailsAtOnce) {
  test::TempDir dir;
  std::filesystem::create_symlink(dir / "elsewhere", dir / "link.lock");
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir / "missing" / "x.lock", "No such file or directory"},
      // A planted link is never followed, nor its target created.
      {dir / "link.lock", "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    std::string error;
    // With a patience that would hang the test if the failure waited.
    EXPECT_FALSE(FileLock::Acquire(c.path, std::chrono::hours(1), error).Held()) << c.path;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

// Where no lock file can be made, the reason given is the folder's (no
// permission, a read-only file system), never "No such file or directory"
// from the read-only second try at a lock file that is not there.
TEST(FileLock, AFolderThatCannotBeWrittenIsNamedForItsOwnReason) {
  enum Outcome { kToldTheReason, kHeld, kOtherReason };
  // Takes the lock in `folder` and says how it went (as an exit status).
  const auto lockIn = [](const std::filesystem::path& folder, const char* reason) {
    std::string error;
    if (FileLock::Acquire(folder / "x.lock", std::chrono::hours(1), error).Held()) return kHeld;
    if (error.find(reason) != std::string::npos) return kToldTheReason;
    std::fprintf(stderr, "%s\n", error.c_str());
    return kOtherReason;
  };
  struct Case {
    const char* what;
    const char* reason;
    // Runs `lockIn` in a child against a folder it cannot write; the exit status.
    std::function<int(const std::filesystem::path&, const char*)> run;
  };
  const Case cases[] = {
      {"a folder without write permission", "Permission denied",
       [&](const std::filesystem::path& folder, const char* reason) {
         test::GiveToChildUser(folder);
         std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                      std::filesystem::perm_options::remove);
         return test::InChildWithoutRoot([&] { return static_cast<int>(lockIn(folder, reason)); });
       }},
      {"a read-only file system", "Read-only file system",
       [&](const std::filesystem::path& folder, const char* reason) {
         return test::InChildOnOwnFileSystem(
             folder, 64 * 1024, test::FileSystemFault::kReadOnly, [] {},
             [&] { return static_cast<int>(lockIn(folder, reason)); });
       }},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::filesystem::path folder = dir / "program";
    std::filesystem::create_directory(folder);
    const int outcome = c.run(folder, c.reason);
    if (outcome == test::kCannotDropRoot || outcome == test::kNoOwnFileSystem) {
      std::fprintf(stderr, "skipped %s: this machine cannot make one\n", c.what);
      continue;
    }
    EXPECT_EQ(outcome, kToldTheReason)
        << c.what << " (1 the lock was taken, 2 another reason was given)";
  }
}

}  // namespace
}  // namespace korvane::platform
