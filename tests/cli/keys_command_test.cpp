// korvane-cli keys without --type: the events the player would send.
#include <gtest/gtest.h>

#include "support/process.hpp"

namespace korvane {
namespace {

// Runs korvane-cli keys with a script on standard input and compares its JSON event lines exactly.
// Keys prepends the subcommand to the given arguments. The expected output shows each typed key as
// down, a wait of 10 and up, a title choosing whether the section after a window marker is played,
// and the exit statuses for an empty script and for bad usage.
test::ProcessResult Keys(const std::vector<std::string>& args, const std::string& script) {
  std::vector<std::string> all{"keys"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunProcess(test::BuiltProgram("korvane-cli"), all, script);
}

TEST(KeysCommand, PrintsEveryEventAsOneJsonLine) {
  // The Windows-key token gives only a down event and a wait, and {WAIT 0} becomes one wait of 0.
  const auto result = Keys({}, "a{ENTER}{WIN_KEY}{WAIT 0}");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "{\"unit\": 97, \"up\": false}\n"
            "{\"wait\": 10}\n"
            "{\"unit\": 97, \"up\": true}\n"
            "{\"key\": 13, \"ext\": false, \"up\": false}\n"
            "{\"wait\": 10}\n"
            "{\"key\": 13, \"ext\": false, \"up\": true}\n"
            "{\"win\": true, \"up\": false}\n"
            "{\"wait\": 10}\n"
            "{\"wait\": 0}\n");
}

TEST(KeysCommand, TitleChoosesTheWindowSection) {
  const auto notepad = Keys({"--title", "Untitled - Notepad"}, "a{#notepad#}{END}");
  EXPECT_EQ(notepad.out,
            "{\"key\": 35, \"ext\": true, \"up\": false}\n{\"wait\": 10}\n"
            "{\"key\": 35, \"ext\": true, \"up\": true}\n");
  // With a title that matches no marker, output stops at the marker, so the END key is never sent.
  const auto other = Keys({"--title", "Terminal"}, "\xD0\x96{#notepad#}{END}");
  EXPECT_EQ(other.out,
            "{\"unit\": 1046, \"up\": false}\n{\"wait\": 10}\n{\"unit\": 1046, \"up\": true}\n");
}

TEST(KeysCommand, EmptyScriptAndBadUsage) {
  EXPECT_EQ(Keys({}, "").out, "");
  EXPECT_EQ(Keys({"--title"}, "").exitCode, 2);
  EXPECT_EQ(Keys({"--bogus"}, "").exitCode, 2);
  // A script path that cannot be read fails with status 1, while option mistakes give 2.
  EXPECT_EQ(Keys({"/nonexistent/script"}, "").exitCode, 1);
}

}  // namespace
}  // namespace korvane
