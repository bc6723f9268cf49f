#include "platform/common/file_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"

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

}  // namespace
}  // namespace korvane::platform
