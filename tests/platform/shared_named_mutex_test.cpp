/*
 * Checks SharedNamedMutex, a mutex opened by name across processes. The first open anywhere
 * creates it, and it is gone with the last handle. Wait reports acquired, timeout or abandoned,
 * and ownership is held per thread and per handle, once for each successful Wait.
 * test::MutexOwnerProcess acts as another process that opens the name, reports whether it created
 * it and what its wait gave, and ends as Finish tells it. Each test uses a fresh runtime folder
 * and a tmpRoot that does not exist.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/common/named_mutex.hpp"
#include "support/mutex_owner_process.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

using std::chrono::milliseconds;

constexpr char kName[] = "QUENBRY_POLL_/tmp/x\\scanner_0";

using Owner = test::MutexOwnerProcess;
using End = test::MutexOwnerProcess::End;

class SharedNamedMutexTest : public ::testing::Test {
 protected:
  // Uses EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions that
  // return void.
  std::unique_ptr<SharedNamedMutex> Open() {
    std::string error;
    auto mutex = OpenSharedNamedMutex(kName, error, roots_);
    EXPECT_NE(mutex, nullptr) << error;
    return mutex;
  }
  test::TempDir runtime_;
  // Declared after runtime_, whose path it takes during initialisation.
  NamedObjectRoots roots_{.runtimeDir = runtime_.path().string(), .tmpRoot = "/nonexistent"};
};

// The Owner lives only inside the braces, so its handle is gone before first is reset and the next
// Open creates the mutex again.
TEST_F(SharedNamedMutexTest, IsCreatedByTheFirstOpenOfAnyProcessAndGoneWithTheLastHandle) {
  auto first = Open();
  EXPECT_TRUE(first->Created());
  EXPECT_FALSE(Open()->Created());
  {
    Owner other(kName, roots_);
    EXPECT_FALSE(other.created());
    EXPECT_EQ(other.wait(), MutexWait::kAcquired);
  }
  first.reset();
  EXPECT_TRUE(Open()->Created());
}

// While the owner holds the mutex, a 50 ms wait times out. After Finish, a zero wait gets
// kAcquired if the owner released it, or kAbandoned if it ended while holding it.
TEST_F(SharedNamedMutexTest, AWaiterTimesOutWhileAnotherProcessOwnsItAndLearnsHowItWasLeft) {
  struct Case {
    const char* how;
    End end;
    MutexWait next;
  };
  const Case cases[] = {{"released", End::kRelease, MutexWait::kAcquired},
                        {"ended owning it", End::kExitOwning, MutexWait::kAbandoned},
                        {"killed owning it", End::kKilled, MutexWait::kAbandoned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto mutex = Open();
    Owner owner(kName, roots_);
    ASSERT_EQ(owner.wait(), MutexWait::kAcquired);
    EXPECT_EQ(mutex->Wait(milliseconds(50)), MutexWait::kTimeout);
    owner.Finish(c.end);
    EXPECT_EQ(mutex->Wait(milliseconds(0)), c.next);
    EXPECT_TRUE(mutex->Release());
    // Released properly, it is not abandoned any more.
    EXPECT_EQ(Owner(kName, roots_).wait(), MutexWait::kAcquired);
  }
}

// Two successful waits need two releases. Another thread can neither take the mutex nor release it
// while this thread owns it.
TEST_F(SharedNamedMutexTest, BelongsToTheThreadThatOwnsItAsOftenAsItWaited) {
  auto mutex = Open();
  auto other = Open();
  EXPECT_FALSE(mutex->Release());  // not owned
  ASSERT_EQ(mutex->Wait(milliseconds(0)), MutexWait::kAcquired);
  EXPECT_EQ(mutex->Wait(milliseconds(0)), MutexWait::kAcquired);
  struct Seen {
    MutexWait sameHandle;
    MutexWait otherHandle;
    bool released;
  };
  const auto fromAnotherThread = [&] {
    Seen seen{};
    std::thread([&] {
      seen.sameHandle = mutex->Wait(milliseconds(20));
      seen.otherHandle = other->Wait(milliseconds(20));
      seen.released = mutex->Release();
    }).join();
    return seen;
  };
  Seen seen = fromAnotherThread();
  EXPECT_EQ(seen.sameHandle, MutexWait::kTimeout);
  EXPECT_EQ(seen.otherHandle, MutexWait::kTimeout);
  EXPECT_FALSE(seen.released);
  EXPECT_TRUE(mutex->Release());
  // One release of two leaves the mutex still owned, so the other handle times out.
  EXPECT_EQ(other->Wait(milliseconds(0)), MutexWait::kTimeout);  // still owned once
  EXPECT_TRUE(mutex->Release());
  EXPECT_FALSE(mutex->Release());
  // Now that the mutex is free, the other thread acquires it through mutex; it then times out on
  // other, because the same mutex is held through a different handle.
  seen = fromAnotherThread();
  EXPECT_EQ(seen.sameHandle, MutexWait::kAcquired);
  // Owning it through one handle is not owning it through another.
  EXPECT_EQ(seen.otherHandle, MutexWait::kTimeout);
  EXPECT_TRUE(seen.released);
}

// The waiter would block for an hour if the release did not wake it. If the release comes before
// the waiter starts, its wait succeeds at once.
TEST_F(SharedNamedMutexTest, AWaitEndsAsSoonAsTheOwnerReleases) {
  auto mutex = Open();
  auto other = Open();
  ASSERT_EQ(mutex->Wait(milliseconds(0)), MutexWait::kAcquired);
  MutexWait got = MutexWait::kFailed;
  std::thread waiter([&] {
    got = other->Wait(std::chrono::hours(1));
    other->Release();
  });
  mutex->Release();
  waiter.join();
  EXPECT_EQ(got, MutexWait::kAcquired);
}

// The named-object folder has mode 0777, so opening the shared mutex fails with the same reason
// that CreateNamedMutex gives.
TEST_F(SharedNamedMutexTest, FollowsTheFolderRulesOfNamedObjects) {
  test::TempDir tmp;
  const auto folder = tmp / ("korvane-" + std::to_string(geteuid()));
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::all,
                               std::filesystem::perm_options::replace);
  std::string error;
  EXPECT_EQ(OpenSharedNamedMutex(kName, error, {.runtimeDir = "", .tmpRoot = tmp.path()}), nullptr);
  EXPECT_NE(error.find("open to other users"), std::string::npos) << error;
}

}  // namespace
}  // namespace korvane::platform
