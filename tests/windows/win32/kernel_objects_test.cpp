// The kernel objects behind named mutexes and file locks, as Windows has
// them: one owner at a time, across handles, and an owner that ended
// holding a mutex reported to the next.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/common/file_lock.hpp"
#include "platform/common/named_mutex.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

using namespace std::chrono_literals;

std::string UniqueName(const char* what) {
  return std::string("korvane-test-") + what + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

TEST(Win32NamedMutex, ASecondInstanceSeesTheFirstUntilItEnds) {
  const std::string name = UniqueName("instance") + "\\with\\backslashes";
  auto first = CreateNamedMutex(name);
  ASSERT_EQ(first->State(), NamedMutexState::kCreated) << first->Error();
  EXPECT_EQ(CreateNamedMutex(name)->State(), NamedMutexState::kAlreadyExists);
  // The refused one kept no handle: the name is free once the first goes.
  first.reset();
  EXPECT_EQ(CreateNamedMutex(name)->State(), NamedMutexState::kCreated);
}

TEST(Win32SharedNamedMutex, OneOwnerAtATimeAndAnAbandonedOneIsReported) {
  const std::string name = UniqueName("shared");
  std::string error;
  auto mine = OpenSharedNamedMutex(name, error);
  ASSERT_NE(mine, nullptr) << error;
  EXPECT_TRUE(mine->Created());

  // Another thread takes it and ends without giving it back.
  std::thread owner([&] {
    std::string ownerError;
    auto theirs = OpenSharedNamedMutex(name, ownerError);
    ASSERT_NE(theirs, nullptr) << ownerError;
    EXPECT_FALSE(theirs->Created());
    EXPECT_EQ(theirs->Wait(0ms), MutexWait::kAcquired);
    theirs.release();  // the handle stays open and owned: the thread dies holding it
  });
  owner.join();
  EXPECT_EQ(mine->Wait(10s), MutexWait::kAbandoned);
  EXPECT_TRUE(mine->Release());
  EXPECT_FALSE(mine->Release()) << "released twice";

  // Held here, another thread times out.
  EXPECT_EQ(mine->Wait(0ms), MutexWait::kAcquired);
  std::thread other([&] {
    std::string otherError;
    auto theirs = OpenSharedNamedMutex(name, otherError);
    ASSERT_NE(theirs, nullptr) << otherError;
    EXPECT_EQ(theirs->Wait(0ms), MutexWait::kTimeout);
    EXPECT_FALSE(theirs->Release()) << "a thread that does not own it released it";
  });
  other.join();
  EXPECT_TRUE(mine->Release());
}

TEST(Win32FileLock, HeldUntilReleasedAndAMissingFolderFailsAtOnce) {
  test::TempDir dir;
  const auto path = dir.path() / "Options.ini.lock";
  std::string error;
  FileLock first = FileLock::Acquire(path, 0ms, error);
  ASSERT_TRUE(first.Held()) << error;
  FileLock second = FileLock::Acquire(path, 0ms, error);
  EXPECT_FALSE(second.Held());
  EXPECT_NE(error.find("held by another process"), std::string::npos) << error;
  first.Release();
  FileLock third = FileLock::Acquire(path, 0ms, error);
  EXPECT_TRUE(third.Held()) << error;

  error.clear();
  EXPECT_FALSE(FileLock::Acquire(dir.path() / "missing" / "x.lock", 5s, error).Held());
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvane::platform
