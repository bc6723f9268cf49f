#include "platform/common/beep.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <future>

#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

using Clock = std::chrono::steady_clock;
using ::testing::HasSubstr;

// What a fake output was asked, shared with the test after the beeper
// owns the output.
struct ToneRecord {
  std::mutex mutex;
  std::vector<int> started;  // frequencies, in order
  std::vector<int> durations;
  std::vector<Clock::time_point> stopped;
  bool refuse = false;         // Start answers that nothing sounds
  std::promise<void> release;  // a hanging output hangs until this is set
  std::shared_future<void> gate;
  std::promise<void> entered;  // set when the first tone reaches the output
  bool enteredSet = false;
};

class FakeTone : public ToneOutput {
 public:
  explicit FakeTone(std::shared_ptr<ToneRecord> record) : record_(std::move(record)) {}
  std::string Name() const override { return "the fake tone"; }
  bool Start(int frequency, int durationMs) override {
    {
      std::lock_guard lock(record_->mutex);
      record_->started.push_back(frequency);
      record_->durations.push_back(durationMs);
      if (!record_->enteredSet) record_->entered.set_value();
      record_->enteredSet = true;
    }
    if (record_->gate.valid()) record_->gate.wait();
    return !record_->refuse;
  }
  void Stop() override {
    std::lock_guard lock(record_->mutex);
    record_->stopped.push_back(Clock::now());
  }

 private:
  std::shared_ptr<ToneRecord> record_;
};

TEST(Beeper, APatternOfBeepsKeepsItsRhythm) {
  // The status display's pattern for three beeps.
  const std::pair<int, int> pattern[] = {{4000, 100}, {50, 50}, {4000, 100}, {50, 50}, {4000, 100}};
  auto record = std::make_shared<ToneRecord>();
  std::vector<Clock::time_point> called;
  {
    Beeper beeper(std::make_unique<FakeTone>(record));
    for (const auto& [frequency, duration] : pattern) {
      called.push_back(Clock::now());
      beeper.Beep(frequency, duration);
      // Held for the tone's whole duration.
      EXPECT_GE(Clock::now() - called.back(), std::chrono::milliseconds(duration)) << frequency;
    }
  }
  std::lock_guard lock(record->mutex);
  std::vector<int> expected;
  for (const auto& [frequency, duration] : pattern)
    expected.push_back(frequency);
  EXPECT_EQ(record->started, expected);
  ASSERT_EQ(record->stopped.size(), std::size(pattern));
  for (size_t i = 0; i < std::size(pattern); ++i) {
    SCOPED_TRACE(i);
    // Each tone is asked for what is left of it and ended when its time is up.
    EXPECT_GT(record->durations[i], 0);
    EXPECT_LE(record->durations[i], pattern[i].second);
    EXPECT_GE(record->stopped[i] - called[i], std::chrono::milliseconds(pattern[i].second));
  }
}

TEST(Beeper, AnOutputThatHangsNeverHoldsTheCaller) {
  auto record = std::make_shared<ToneRecord>();
  record->gate = record->release.get_future().share();
  auto entered = record->entered.get_future();
  test::RecordingLog log;
  {
    Beeper beeper(std::make_unique<FakeTone>(record));
    beeper.Beep(4000, 5);
    entered.wait();  // the first tone hangs in the output
    // Every beep still returns (were one held, this test would never end);
    // eight wait for the output, the rest are dropped, which the log says
    // once.
    for (int i = 0; i < 11; ++i)
      beeper.Beep(100 + i, 5);
    const std::string said = log.text();
    EXPECT_THAT(said, HasSubstr("the fake tone does not answer; beeps are dropped"));
    EXPECT_EQ(said.find("does not answer"), said.rfind("does not answer")) << said;
    record->release.set_value();
  }
  // Once it answers, the tones that waited follow in order, each for at
  // least a moment.
  std::lock_guard lock(record->mutex);
  EXPECT_EQ(record->started, (std::vector<int>{4000, 100, 101, 102, 103, 104, 105, 106, 107}));
  EXPECT_THAT(record->durations,
              ::testing::Each(::testing::AllOf(::testing::Ge(1), ::testing::Le(5))));
}

TEST(Beeper, NothingSoundsForAToneOutOfRangeOrAnOutputThatCannotSound) {
  struct Case {
    const char* what;
    bool refuse;
    int frequency;
    int duration;
    size_t started;
    size_t stopped;
  };
  const Case cases[] = {
      {"too low", false, 36, 10, 0, 0},     {"too high", false, 32768, 10, 0, 0},
      {"no duration", false, 440, 0, 0, 0}, {"negative duration", false, 440, -5, 0, 0},
      {"lowest", false, 37, 10, 1, 1},      {"highest", false, 32767, 10, 1, 1},
      {"refused", true, 440, 10, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = std::make_shared<ToneRecord>();
    record->refuse = c.refuse;
    {
      Beeper beeper(std::make_unique<FakeTone>(record));
      beeper.Beep(c.frequency, c.duration);
    }
    EXPECT_EQ(record->started.size(), c.started);
    EXPECT_EQ(record->stopped.size(), c.stopped);
  }
  // Without any output a beep just returns.
  Beeper silent(nullptr);
  silent.Beep(440, 10);
}

// The pair of a pseudo-terminal: [0] the master, [1] the terminal.
std::array<int, 2> OpenTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {-1, -1};
  return {master, open(ptsname(master), O_RDWR | O_NOCTTY)};
}

TEST(OpenToneOutput, FallsBackToTheTerminalBellElseNothingAndSaysWhy) {
  test::TempDir dir;
  // An event device that sounds no tones (here not a device at all).
  std::filesystem::create_directory(dir / "input");
  test::WriteFileBytes(dir / "input" / "event0", "");
  const auto terminal = OpenTerminal();
  ASSERT_GE(terminal[1], 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);

  struct Case {
    const char* what;
    ToneOutputOptions options;
    const char* name;  // null: no output
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"a terminal, no display",
       {.display = "", .devInput = dir / "input", .terminal = terminal[1]},
       "the terminal bell",
       {"info: beeps sound on the terminal bell", "no PC speaker under " + (dir / "input").string(),
        "no X display"}},
      {"a display that is not there",
       {.display = ":4711", .devInput = dir / "missing", .terminal = terminal[1]},
       "the terminal bell",
       {"cannot open the X display :4711"}},
      {"neither",
       {.display = "", .devInput = dir / "input", .terminal = pipeEnds[1]},
       nullptr,
       {"info: beeps sound nowhere"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::RecordingLog log;
    const auto output = OpenToneOutput(c.options);
    if (c.name == nullptr) {
      EXPECT_EQ(output, nullptr);
    } else {
      ASSERT_NE(output, nullptr);
      EXPECT_EQ(output->Name(), c.name);
    }
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    for (const std::string& part : c.said)
      EXPECT_THAT(log.text(), HasSubstr(part));
  }

  // The terminal's bell is rung.
  const auto bell =
      OpenToneOutput({.display = "", .devInput = dir / "input", .terminal = terminal[1]});
  ASSERT_NE(bell, nullptr);
  EXPECT_TRUE(bell->Start(4000, 100));
  bell->Stop();
  char rung = 0;
  EXPECT_EQ(read(terminal[0], &rung, 1), 1);
  EXPECT_EQ(rung, '\a');
  for (const int fd : {terminal[0], terminal[1], pipeEnds[0], pipeEnds[1]})
    close(fd);
}

}  // namespace
}  // namespace korvane::platform
