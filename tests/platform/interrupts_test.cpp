// Interrupts taken by a watch of their own: the process lives on, the owner
// is told once, and everything is as before when the watch ends.
#include "platform/common/interrupts.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/recording_log.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;

// Polls `done` up to 10 s.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(5ms);
  return done();
}

bool Logged(const test::RecordingLog& log, const std::string& text) {
  return log.text().find(text) != std::string::npos;
}

TEST(Interrupts, TheFirstInterruptTellsTheOwnerOnceAndTheProcessLivesOn) {
  test::RecordingLog log;
  std::atomic<int> told{0};
  const auto watch = platform::WatchInterrupts([&told] { ++told; });
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->Interrupted());

  kill(getpid(), SIGINT);
  EXPECT_TRUE(watch->WaitForInterrupt(10s));
  EXPECT_EQ(told, 1);
  kill(getpid(), SIGTERM);
  EXPECT_TRUE(Eventually([&] { return Logged(log, "SIGTERM again"); })) << log.text();
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(watch->Interrupted());
}

TEST(Interrupts, OneWatchAtATime) {
  auto first = platform::WatchInterrupts({});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::WatchInterrupts({}), nullptr);
  first.reset();
  EXPECT_NE(platform::WatchInterrupts({}), nullptr);
}

volatile sig_atomic_t g_ownHandlerRan = 0;
extern "C" void OwnHandler(int) {
  g_ownHandlerRan = 1;
}

TEST(Interrupts, TheHandlersOfBeforeAreBackWhenTheWatchEnds) {
  struct sigaction own {
  }, previous{};
  own.sa_handler = OwnHandler;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &own, &previous), 0);
  platform::WatchInterrupts({}).reset();
  raise(SIGINT);
  EXPECT_EQ(g_ownHandlerRan, 1);
  sigaction(SIGINT, &previous, nullptr);
}

// A thread that waits in a system call when the interrupt lands on it goes
// on waiting: a file being written is not cut short by an interrupt.
TEST(Interrupts, SystemCallsOfOtherThreadsGoOn) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::atomic<pid_t> waiterId{0};
  ssize_t got = -2;
  char byte = 0;
  std::thread waiter([&] {
    waiterId = static_cast<pid_t>(syscall(SYS_gettid));
    got = read(fds[0], &byte, 1);
  });
  const auto watch = platform::WatchInterrupts({});
  ASSERT_NE(watch, nullptr);
  // Sleeping (S) in its read.
  ASSERT_TRUE(Eventually([&] {
    std::ifstream stat("/proc/self/task/" + std::to_string(waiterId.load()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return waiterId != 0 && close != std::string::npos && text.compare(close, 4, ") S ") == 0;
  }));
  pthread_kill(waiter.native_handle(), SIGINT);
  EXPECT_TRUE(watch->WaitForInterrupt(10s));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  waiter.join();
  EXPECT_EQ(got, 1);
  EXPECT_EQ(byte, 'x');
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace korvane
