#include "platform/common/file_append.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

namespace korvane::platform {
namespace {

TEST(AppendFileContent, CreatesTheFileThenAddsToItsEnd) {
  test::TempDir dir;
  std::string why;
  ASSERT_TRUE(AppendFileContent(dir / "log", "first\n", why)) << why;
  ASSERT_TRUE(AppendFileContent(dir / "log", "second\n", why)) << why;
  ASSERT_TRUE(AppendFileContent(dir / "log", "", why)) << why;
  EXPECT_EQ(test::ReadFileBytes(dir / "log"), "first\nsecond\n");
}

TEST(AppendFileContent, AMissingFolderIsReportedAndNothingIsMade) {
  test::TempDir dir;
  std::string why;
  EXPECT_FALSE(AppendFileContent(dir / "missing" / "log", "text\n", why));
  EXPECT_EQ(why.rfind("opening: ", 0), 0u) << why;
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Writers at the same time, each with a file handle of its own, lose none
// of each other's records and never interleave them.
TEST(AppendFileContent, WritersAtTheSameTimeKeepEveryRecordWhole) {
  test::TempDir dir;
  constexpr int kWriters = 4, kRecords = 150;
  std::vector<std::thread> writers;
  std::vector<std::string> failures(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int r = 0; r < kRecords; ++r) {
        // Records of different lengths, so an overwrite shows as a torn line.
        const std::string record =
            std::to_string(w) + ":" + std::to_string(r) + ":" + std::string(10 + r % 7 * 40, 'x');
        std::string why;
        if (!AppendFileContent(dir / "log", record + "\n", why)) failures[w] = why;
      }
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  for (const std::string& failure : failures)
    EXPECT_EQ(failure, "");

  std::istringstream lines(test::ReadFileBytes(dir / "log"));
  std::map<int, int> nextOf;  // each writer's records come in its own order
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    int w = -1, r = -1;
    char tail[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "%d:%d:%7s", &w, &r, tail), 3) << line;
    ASSERT_EQ(line,
              std::to_string(w) + ":" + std::to_string(r) + ":" + std::string(10 + r % 7 * 40, 'x'))
        << "a torn record";
    EXPECT_EQ(r, nextOf[w]++) << "writer " << w;
  }
  EXPECT_EQ(count, kWriters * kRecords);
}

}  // namespace
}  // namespace korvane::platform
