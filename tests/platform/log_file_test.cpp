/*
 * Tests a log file sink that rotates by size, and the default log path. FileLogSink takes a path,
 * limits of maxBytes and keep, and a stream for complaints. When a line would take the file past
 * maxBytes, the sink moves the file to numbered siblings .1, .2 and so on before writing. The
 * tests check rotation against tables, a single complaint for an unwritable folder, whole ordered
 * lines from concurrent writers, the process Log routed through SetLogSink, and how
 * DefaultLogFilePath reads XDG_STATE_HOME and HOME.
 */
#include "platform/common/log_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

// getline drops each line break, and a last line without a break is still returned.
std::vector<std::string> Lines(const fs::path& file) {
  std::istringstream in(test::ReadFileBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Appends ".N" to the whole path, so korvane.log with 2 gives korvane.log.2, the name a rotated
// file must have.
fs::path Numbered(const fs::path& path, int number) {
  return fs::path(path.string() + "." + std::to_string(number));
}

TEST(FileLogSink, RotatesBySizeKeepingTheNewestLinesInOrder) {
  struct Case {
    std::uintmax_t maxBytes;
    int keep;
    std::string earlier;                             // what the log held from an earlier run
    int lines;                                       // "line NN", 8 bytes each with its line break
    std::vector<std::vector<std::string>> expected;  // korvane.log, .1, .2 ...
  };
  const Case cases[] = {
      // No rotation while it fits, to the byte.
      {24, 3, "", 3, {{"line 00", "line 01", "line 02"}}},
      {24, 3, "", 4, {{"line 03"}, {"line 00", "line 01", "line 02"}}},
      {16, 2, "", 7, {{"line 06"}, {"line 04", "line 05"}, {"line 02", "line 03"}}},
      // Without files to keep, the log starts again.
      {16, 0, "", 5, {{"line 04"}}},
      // An earlier run's lines count.
      {16, 3, "old 1\nold 2\n", 2, {{"line 00", "line 01"}, {"old 1", "old 2"}}},
      // A line longer than the limit still goes whole into a file of its own.
      {4, 1, "", 2, {{"line 01"}, {"line 00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.maxBytes << " bytes, keep " << c.keep << ", " << c.lines << " lines");
    test::TempDir dir;
    // Unless an earlier run is set up, none of these folders exist, so the sink must make them.
    const fs::path log = dir / "state" / "korvane" / "korvane.log";
    if (!c.earlier.empty()) {
      fs::create_directories(log.parent_path());
      test::WriteFileBytes(log, c.earlier);
    }
    std::ostringstream complaints;
    {
      FileLogSink sink(log, {.maxBytes = c.maxBytes, .keep = c.keep}, complaints);
      for (int i = 0; i < c.lines; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %02d", i);
        sink.WriteLine(line);
      }
    }
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const fs::path file = i == 0 ? log : Numbered(log, static_cast<int>(i));
      EXPECT_THAT(Lines(file), ElementsAreArray(c.expected[i])) << file;
    }
    // The next number must be absent, which shows that keep bounds the rotated files.
    EXPECT_FALSE(fs::exists(Numbered(log, static_cast<int>(c.expected.size())))) << "one too many";
    EXPECT_EQ(complaints.str(), "");
  }
}

TEST(FileLogSink, AnUnwritableLogIsSaidOnceAndTheProgramGoesOn) {
  test::TempDir dir;
  // A file where the log's folder should be: no user, root included, can
  // make the folder.
  test::WriteFileBytes(dir / "state", "not a folder");
  const fs::path log = dir / "state" / "korvane.log";
  std::ostringstream complaints;
  FileLogSink sink(log, {}, complaints);
  for (int i = 0; i < 5; ++i)
    sink.WriteLine("lost");
  const std::string said = complaints.str();
  // Five failed writes give exactly one line of complaint.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_THAT(said, ::testing::HasSubstr("korvane: the diagnostics log cannot be written"));
  EXPECT_THAT(said, ::testing::HasSubstr(log.parent_path().string()));

  // Once the folder can be made, the log works; a new failure is said again.
  fs::remove(dir / "state");
  // The same sink makes the folder on its next write, so a failure does not disable it; since this
  // write succeeds, nothing is added to the complaints.
  sink.WriteLine("kept");
  EXPECT_THAT(Lines(log), ElementsAreArray({"kept"}));
  EXPECT_EQ(complaints.str(), said);
}

TEST(FileLogSink, LinesFromManyThreadsStayWholeAcrossRotations) {
  test::TempDir dir;
  const fs::path log = dir / "korvane.log";
  constexpr int kThreads = 4;
  constexpr int kLines = 250;
  {
    // Large enough to keep every line, small enough to rotate many times.
    FileLogSink sink(log, {.maxBytes = 4096, .keep = 20});
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&sink, t] {
        for (int i = 0; i < kLines; ++i)
          sink.WriteLine("thread " + std::to_string(t) + " line " + std::to_string(i) +
                         std::string(40, '.'));
      });
    }
    for (std::thread& thread : threads)
      thread.join();
  }
  // Oldest file first: each thread's lines come in its order, none lost.
  std::vector<int> next(kThreads, 0);
  int files = 0;
  // Goes from .20 down to the live file, oldest first, skipping numbers that were never made.
  for (int number = 20; number >= 0; --number) {
    const fs::path file = number == 0 ? log : Numbered(log, number);
    if (!fs::exists(file)) continue;
    ++files;
    EXPECT_LE(fs::file_size(file), 4096u) << file;
    for (const std::string& line : Lines(file)) {
      int thread = -1, index = -1;
      ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &thread, &index), 2) << line;
      ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
      EXPECT_EQ(index, next[thread]) << line;
      // The first dot plus 40 must reach the end, so a line cut short or joined to another fails.
      EXPECT_EQ(line.size(), line.find('.') + 40) << line;
      next[thread] = index + 1;
    }
  }
  // Lines run 56 to 58 bytes with their break, so 1000 of them come to about 57,000 bytes. That
  // needs at least 14 files of 4096 bytes, within the 21 that keep 20 allows.
  EXPECT_GT(files, 10);
  EXPECT_THAT(next, ::testing::Each(kLines));
}

TEST(FileLogSink, TheProcessLogGoesIntoItTimestampedAsOnTheCommandLine) {
  test::TempDir dir;
  FileLogSink sink(dir / "korvane.log");
  // Reset to nullptr before reading, so no later Log call reaches this sink.
  SetLogSink(&sink);
  Log(LogLevel::kError, "cannot open /dev/ttyUSB0: Permission denied");
  Log(LogLevel::kInfo, "second");
  SetLogSink(nullptr);
  const auto lines = Lines(dir / "korvane.log");
  ASSERT_EQ(lines.size(), 2u);
  // Each line starts with a UTC timestamp to the millisecond ending in Z, then the level and the
  // message.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )"
                                                    R"(error: cannot open /dev/ttyUSB0: .*)")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(.*Z info: second)"))) << lines[1];
}

TEST(DefaultLogFilePath, FollowsTheStateHomeElseTheHomeFolder) {
  struct Case {
    const char* stateHome;  // null: unset
    const char* home;
    std::optional<fs::path> expected;
  };
  // An XDG_STATE_HOME that is empty or not absolute falls back to HOME plus .local/state; with
  // neither variable set, there is no path.
  const Case cases[] = {
      {"/var/state", "/home/ana", "/var/state/korvane/korvane.log"},
      {nullptr, "/home/ana", "/home/ana/.local/state/korvane/korvane.log"},
      // A relative state home is not valid and is ignored.
      {"relative", "/home/ana", "/home/ana/.local/state/korvane/korvane.log"},
      {"", "/home/ana", "/home/ana/.local/state/korvane/korvane.log"},
      {nullptr, nullptr, std::nullopt},
  };
  const auto save = [](const char* name) -> std::optional<std::string> {
    const char* value = getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  // An empty optional unsets the variable, so an unset variable and an empty one stay distinct
  // cases.
  const auto put = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  // Saved here and put back after the loop, so these cases leave the environment as they found it.
  const auto savedState = save("XDG_STATE_HOME");
  const auto savedHome = save("HOME");
  for (const Case& c : cases) {
    put("XDG_STATE_HOME", c.stateHome ? std::optional<std::string>(c.stateHome) : std::nullopt);
    put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    EXPECT_EQ(DefaultLogFilePath(), c.expected)
        << (c.stateHome ? c.stateHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
  put("XDG_STATE_HOME", savedState);
  put("HOME", savedHome);
}

}  // namespace
}  // namespace korvane::platform
