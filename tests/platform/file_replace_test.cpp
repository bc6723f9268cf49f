#include "platform/common/file_replace.hpp"

#include <gtest/gtest.h>

#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"
#include "support/unprivileged_child.hpp"

namespace korvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFileContent, ReplacesTheFileAndNotWhatALinkOfItsNamePointsTo) {
  for (const Durability durability : {Durability::kSynced, Durability::kTransient}) {
    test::TempDir dir;
    test::WriteFileBytes(dir / "target", "keep");
    fs::create_symlink(dir / "target", dir / "file");
    ASSERT_TRUE(ReplaceFileContent(dir / "file", "new", durability));
    EXPECT_FALSE(fs::is_symlink(dir / "file"));
    EXPECT_EQ(test::ReadFileBytes(dir / "file"), "new");
    EXPECT_EQ(test::ReadFileBytes(dir / "target"), "keep");
    // A longer file replaced by a shorter one keeps nothing of the old.
    test::WriteFileBytes(dir / "file", std::string(5000, 'x'));
    ASSERT_TRUE(ReplaceFileContent(dir / "file", "short", durability));
    EXPECT_EQ(test::ReadFileBytes(dir / "file"), "short");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  }
}

TEST(ReplaceFileContent, AFailureIsLoggedWithTheSystemsReason) {
  test::TempDir dir;
  fs::create_directory(dir / "folder");
  test::RecordingLog log;
  EXPECT_FALSE(ReplaceFileContent(dir / "missing" / "Settings.dat", "x"));
  // A folder in the way of the name: the rename fails, the temporary goes.
  EXPECT_FALSE(ReplaceFileContent(dir / "folder", "x"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("error: cannot replace " + (dir / "missing" / "Settings.dat").string() +
                          " (creating a temporary file): No such file or directory"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("(renaming): Is a directory"), std::string::npos) << lines[1];
}

#ifndef _WIN32  // a user other than root; Windows refuses read-only files to everyone
// A file made read-only (a guest register kept as it is, settings an
// administrator froze) is not written over, though the folder would let a
// new file take its name; the reason is the system's. A file of another
// user that its owner may write (the one Options.ini of a component folder
// that the desk's users share) is replaced, as the folder allows.
TEST(ReplaceFileContent, OnlyAFileMadeReadOnlyStaysAsItIs) {
  enum Outcome { kRefused, kReplaced, kNoReason };
  struct Case {
    const char* what;
    fs::perms perms;
    bool childOwnsFile;
    Outcome expected;
  };
  const Case cases[] = {
      {"made read-only by its owner", fs::perms::owner_read | fs::perms::group_read, true,
       kRefused},
      {"another user's, writable by that user",
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read,
       false, kReplaced},
  };
  for (const Case& c : cases) {
    for (const Durability durability : {Durability::kSynced, Durability::kTransient}) {
      test::TempDir dir;
      const fs::path folder = dir / "desk";
      fs::create_directory(folder);
      test::WriteFileBytes(folder / "guests.txt", "kept");
      fs::permissions(folder / "guests.txt", c.perms);
      test::GiveToChildUser(folder);
      if (c.childOwnsFile) test::GiveToChildUser(folder / "guests.txt");
      const int outcome = test::InChildWithoutRoot([&] {
        std::string why;
        if (ReplaceFileContent(folder / "guests.txt", "new", durability, &why)) return kReplaced;
        return why == "opening: Permission denied" ? kRefused : kNoReason;
      });
      if (outcome == test::kCannotDropRoot) GTEST_SKIP() << "the test cannot give up root here";
      EXPECT_EQ(outcome, c.expected) << c.what << ": 0 refused, 1 replaced, 2 without a reason";
      EXPECT_EQ(test::ReadFileBytes(folder / "guests.txt"), c.expected == kRefused ? "kept" : "new")
          << c.what;
      // Nothing is left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
          << c.what;
    }
  }
}
#endif

}  // namespace
}  // namespace korvane::platform
