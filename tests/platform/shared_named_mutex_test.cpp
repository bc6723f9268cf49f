#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/common/named_mutex.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

using std::chrono::milliseconds;

constexpr char kName[] = "QUENBRY_POLL_/tmp/x\\scanner_0";

// Another process that opens the mutex, owns it, tells what it saw, and
// then releases it and ends, ends still owning it, or is killed.
class Owner {
 public:
  Owner(const NamedObjectRoots& roots) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      std::string error;
      auto mutex = OpenSharedNamedMutex(kName, error, roots);
      char told[2] = {'?', '?'};
      if (mutex != nullptr) {
        told[0] = mutex->Created() ? 'c' : 'o';
        told[1] = static_cast<char>('0' + static_cast<int>(mutex->Wait(milliseconds(0))));
      }
      if (write(toParent[1], told, 2) != 2) _exit(1);
      char command = 0;
      if (read(toChild[0], &command, 1) == 1 && command == 'r') mutex->Release();
      if (write(toParent[1], "d", 1) != 1) _exit(1);
      _exit(0);  // no destructor runs: a mutex still owned stays marked
    }
    close(toParent[1]);
    close(toChild[0]);
    toChild_ = toChild[1];
    fromChild_ = toParent[0];
    if (read(fromChild_, told_, 2) != 2) told_[0] = 0;
  }
  ~Owner() {
    if (pid_ > 0) End('r');
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  bool created() const { return told_[0] == 'c'; }
  MutexWait wait() const { return static_cast<MutexWait>(told_[1] - '0'); }

  // 'r': release, then end; 'x': end owning it; 'k': killed.
  void End(char how) {
    if (how == 'k') {
      kill(pid_, SIGKILL);
    } else if (write(toChild_, &how, 1) == 1) {
      char done;
      if (read(fromChild_, &done, 1) != 1) ADD_FAILURE() << "the owner did not answer";
    }
    close(toChild_);
    close(fromChild_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  char told_[2] = {};
};

class SharedNamedMutexTest : public ::testing::Test {
 protected:
  std::unique_ptr<SharedNamedMutex> Open() {
    std::string error;
    auto mutex = OpenSharedNamedMutex(kName, error, roots_);
    EXPECT_NE(mutex, nullptr) << error;
    return mutex;
  }
  test::TempDir runtime_;
  NamedObjectRoots roots_{.runtimeDir = runtime_.path().string(), .tmpRoot = "/nonexistent"};
};

TEST_F(SharedNamedMutexTest, IsCreatedByTheFirstOpenOfAnyProcessAndGoneWithTheLastHandle) {
  auto first = Open();
  EXPECT_TRUE(first->Created());
  EXPECT_FALSE(Open()->Created());
  {
    Owner other(roots_);
    EXPECT_FALSE(other.created());
    EXPECT_EQ(other.wait(), MutexWait::kAcquired);
  }
  first.reset();
  EXPECT_TRUE(Open()->Created());
}

TEST_F(SharedNamedMutexTest, AWaiterTimesOutWhileAnotherProcessOwnsItAndLearnsHowItWasLeft) {
  struct Case {
    const char* how;
    char end;
    MutexWait next;
  };
  const Case cases[] = {{"released", 'r', MutexWait::kAcquired},
                        {"ended owning it", 'x', MutexWait::kAbandoned},
                        {"killed owning it", 'k', MutexWait::kAbandoned}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto mutex = Open();
    Owner owner(roots_);
    ASSERT_EQ(owner.wait(), MutexWait::kAcquired);
    EXPECT_EQ(mutex->Wait(milliseconds(50)), MutexWait::kTimeout);
    owner.End(c.end);
    EXPECT_EQ(mutex->Wait(milliseconds(0)), c.next);
    EXPECT_TRUE(mutex->Release());
    // Released properly, it is not abandoned any more.
    EXPECT_EQ(Owner(roots_).wait(), MutexWait::kAcquired);
  }
}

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
  EXPECT_EQ(other->Wait(milliseconds(0)), MutexWait::kTimeout);  // still owned once
  EXPECT_TRUE(mutex->Release());
  EXPECT_FALSE(mutex->Release());
  seen = fromAnotherThread();
  EXPECT_EQ(seen.sameHandle, MutexWait::kAcquired);
  // Owning it through one handle is not owning it through another.
  EXPECT_EQ(seen.otherHandle, MutexWait::kTimeout);
  EXPECT_TRUE(seen.released);
}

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
