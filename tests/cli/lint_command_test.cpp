// korvane-cli lint through the real binary: its exit statuses and its JSON
// lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/process.hpp"
#include "support/settings_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::RunProcess;

// Runs korvane-cli lint on template files, on standard input and on a program folder's settings.
// It compares the findings, one JSON object per line, with the expected values and key order. The
// fixture writes a template with two mistakes, a clean template, and a program folder with two
// tabs whose first tab types into a window. Status is 1 when anything is found and 0 when nothing
// is; usage mistakes give 2 with the lint usage line on stderr. JsonLines parses each output line.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : test::Lines(out))
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class LintCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFileBytes(folder_ / "typo.txt", "<FAM> {TABB}\n<DOB dd.mm.yyy>");
    // CR LF line endings must produce no finding.
    test::WriteFileBytes(folder_ / "good.txt", "<#ALL#><FAM>{TAB}<DOB dd.mm.yyyy>{ENTER}\r\n");
    Tab guests = test::MakeTab(u"<FAM>;<NAME1>{ENTER}", kSaveAlways, u"guests.txt");
    Tab typing = test::MakeTab(u"<FAM>{TAB}", kTypeIntoWindow, u"unused.txt");
    // The typing tab is listed first, and the workdir case without --tab treats it as the active
    // tab.
    ASSERT_TRUE(test::WriteProgramFolder(folder_ / "desk", {typing, guests}));
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  test::TempDir folder_;
};

TEST_F(LintCommand, PrintsOneJsonLinePerFindingAndExitsWithWhatItFound) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int exitCode;
    std::vector<nlohmann::json> lines;
  };
  // A template of "-" is read from standard input. With --tab 1 the save-always tab is checked,
  // and its file name gets a finding.
  const Case cases[] = {
      {{"lint", "--template", Path("typo.txt")},
       "",
       1,
       {{{"line", 1},
         {"column", 7},
         {"text", "{TABB}"},
         {"problem", "unknown key token"},
         {"suggestion", "{TAB}"}},
        {{"line", 2},
         {"column", 12},
         {"text", "yyy"},
         {"problem", "date field reads as two fields"},
         {"suggestion", "yyyy"}}}},
      {{"lint", "--template", Path("good.txt")}, "", 0, {}},
      {{"lint", "--template=" + Path("good.txt")}, "", 0, {}},
      {{"lint", "--template", "-"},
       "<VERREG>",
       1,
       {{{"line", 1},
         {"column", 1},
         {"text", "<VERREG>"},
         {"problem", "placeholder filled only in the car part (after <CAR>)"}}}},
      // The active tab types: its file name is not used, so not checked.
      {{"lint", "--workdir", Path("desk")}, "", 0, {}},
      {{"lint", "--workdir", Path("desk"), "--tab", "1"},
       "",
       1,
       {{{"line", 1},
         {"column", 1},
         {"text", "guests"},
         {"problem", "file name: name renders empty for vehicle documents (no <CAR> part)"},
         {"suggestion", "guests<CAR>guests.txt"}}}},
  };
  for (const Case& c : cases) {
    // The last argument labels failures.
    SCOPED_TRACE(c.args.back());
    const auto result = RunProcess(BuiltProgram("korvane-cli"), c.args, c.input);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // Equality of parsed JSON ignores key order, so the loop below checks the order separately.
    EXPECT_EQ(JsonLines(result.out), c.lines) << result.out;
    // The keys in the contract's order.
    for (const std::string& line : test::Lines(result.out)) {
      std::vector<std::string> keys;
      // ordered_json keeps keys as written, so their order can be read.
      const nlohmann::ordered_json finding = nlohmann::ordered_json::parse(line);
      for (auto it = finding.begin(); it != finding.end(); ++it)
        keys.push_back(it.key());
      const std::vector<std::string> contract{"line", "column", "text", "problem", "suggestion"};
      // The keys must be a prefix of the contract's list, so suggestion may be missing but only at
      // the end.
      EXPECT_EQ(keys, std::vector<std::string>(contract.begin(), contract.begin() + keys.size()));
    }
  }
}

TEST_F(LintCommand, BadUsageAndMissingInputAreTold) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // on stderr
  };
  // Bad options and combinations are usage mistakes with status 2. A missing file, folder or tab
  // is a runtime failure with status 1.
  const Case cases[] = {
      {{"lint"}, 2, "--template or --workdir is required"},
      {{"lint", "--template", Path("good.txt"), "--workdir", Path("desk")}, 2, "excludes"},
      {{"lint", "--template", Path("good.txt"), "--tab", "0"}, 2, "--tab requires --workdir"},
      {{"lint", "--workdir", Path("desk"), "--tab", "x"}, 2, "--tab"},
      {{"lint", "--workdir", Path("desk"), "--tab", "-1"},
       2,
       "--tab: Value -1 not in range 0 to 2147483647\nusage"},
      {{"lint", "--template", Path("good.txt"), "extra"}, 2, "extra"},
      {{"lint", "--strict", "--template", Path("good.txt")}, 2, "--strict"},
      {{"lint", "--template", Path("missing.txt")}, 1, "missing.txt"},
      {{"lint", "--workdir", Path("nowhere")}, 1, "does not exist"},
      {{"lint", "--workdir", Path("desk"), "--tab", "2"}, 1, "no tab 2"},
      // Without Settings.dat the defaults have no tab.
      {{"lint", "--workdir", folder_.path().string()}, 1, "the default settings are used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto result = RunProcess(BuiltProgram("korvane-cli"), c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Failures print nothing on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Only status 2 must add the lint usage line.
    if (c.exitCode == 2) {
      EXPECT_NE(result.err.find("usage: korvane-cli lint"), std::string::npos) << result.err;
    }
  }
}

}  // namespace
}  // namespace korvane
