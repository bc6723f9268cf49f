// The command lines of korvane-cli and the tools, as a shell user meets
// them: help and version on standard output, options in both forms, and
// mistakes named on stderr above the usage line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::RunProcess;

// Runs korvane-cli and the other built tools from tables of argument lists and checks exit status
// and stream contents. Each Case names a program, its arguments, the expected status and
// substrings that must appear in standard output and standard error. Expect runs the case and also
// requires the other stream to be empty: stderr on success, stdout on failure. Two further tests
// check that options take their value as a separate argument or after '=', and that the manual
// page renders without warnings and has an entry for each subcommand listed by help.
struct Case {
  std::string program;
  std::vector<std::string> args;
  int exitCode;
  std::string out;  // found in standard output
  std::string err;  // found in standard error
};

// An empty out or err in a Case always matches, because find of an empty string returns 0. For
// that stream, the emptiness check below does the real work.
void Expect(const Case& c) {
  std::string line = c.program;
  for (const std::string& arg : c.args)
    line += " " + arg;
  // Each failure is labelled with the command line rebuilt from the case.
  SCOPED_TRACE(line);
  const auto result = RunProcess(BuiltProgram(c.program), c.args);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  if (c.exitCode == 0) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_EQ(result.out, "");
  }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  // KORVANE_VERSION is joined in by literal concatenation, so the version line must match the
  // build's version exactly. For korvane-cli it must also end in a newline.
  const Case cases[] = {
      {"korvane-cli", {"--help"}, 0, "usage: korvane-cli COMMAND", ""},
      {"korvane-cli", {"--help"}, 0, "listen", ""},
      {"korvane-cli", {"--version"}, 0, "korvane-cli " KORVANE_VERSION "\n", ""},
      {"korvane-cli", {"check", "--help"}, 0, "usage: korvane-cli check [--frames]", ""},
      {"korvane-cli", {"render", "-h"}, 0, "--workdir DIR", ""},
      {"korvane-cli", {"keys", "--help"}, 0, "usage: korvane-cli keys", ""},
      {"korvane-cli", {"settings", "--help"}, 0, "usage: korvane-cli settings", ""},
      {"korvane-cli", {"listen", "--help"}, 0, "--port NAME", ""},
      {"korvane-cli", {"usb", "--help"}, 0, "usage: korvane-cli usb", ""},
      {"korvane-regsvr", {"--help"}, 0, "usage: korvane-regsvr [-u] LIBRARY", ""},
      {"korvane-regsvr", {"--version"}, 0, "korvane-regsvr " KORVANE_VERSION, ""},
      {"reader-sim", {"--help"}, 0, "usage: reader-sim", ""},
  };
  for (const Case& c : cases)
    Expect(c);
}

TEST(CommandLine, MistakesAreNamedAboveTheUsageLine) {
  // Some entries pin where the message stands. "--frame\nusage" requires the unknown option to be
  // named on the line just before the usage line. --help with an extra argument still exits 0.
  // reader-sim given a directory fails with status 1, not as a usage mistake.
  const Case cases[] = {
      {"korvane-cli", {}, 2, "", "\nusage: korvane-cli COMMAND"},
      {"korvane-cli", {"chek"}, 2, "", "unknown command \"chek\""},
      {"korvane-cli", {"check", "--chunk", "abc"}, 2, "", "--chunk: Value abc"},
      {"korvane-cli", {"check", "--chunk=0"}, 2, "", "--chunk: Value 0"},
      {"korvane-cli", {"check", "--frame"}, 2, "", "--frame\nusage: korvane-cli check"},
      {"korvane-cli", {"render", "--template", "t", "--ucase", "abc"}, 2, "", "--ucase = abc"},
      {"korvane-cli", {"render", "--workdir", ".", "--ucase", "1"}, 2, "", "--ucase"},
      {"korvane-cli", {"render", "--template", "t", "--tab", "1"}, 2, "", "--tab"},
      {"korvane-cli",
       {"render", "--workdir", ".", "--tab", "-1"},
       2,
       "",
       "--tab: Value -1 not in range 0 to 2147483647\nusage"},
      {"korvane-cli", {"render"}, 2, "", "--template or --workdir is required"},
      {"korvane-cli", {"keys", "--title"}, 2, "", "--title"},
      {"korvane-cli", {"listen", "--port"}, 2, "", "--port"},
      {"korvane-cli", {"usb", "extra"}, 2, "", "extra\nusage: korvane-cli usb"},
      {"korvane-regsvr", {}, 2, "", "LIBRARY is required"},
      {"korvane-regsvr", {"--help", "x"}, 0, "usage: korvane-regsvr", ""},
      {"korvane-regsvr", {"-x", "lib.so"}, 2, "", "-x"},
      {"reader-sim", {"--pause", "soon"}, 2, "", "--pause: Value soon"},
      {"reader-sim", {"--linger"}, 2, "", "--linger"},
      {"reader-sim", {"/"}, 1, "", "reader-sim: cannot read /: Is a directory"},
  };
  for (const Case& c : cases)
    Expect(c);
}

TEST(CommandLine, OptionsTakeTheirValueInEitherForm) {
  // The key script is written to a temporary file and named as a positional argument, before or
  // after the options.
  test::TempDir dir;
  const std::string script = (dir / "script.txt").string();
  test::WriteFileBytes(script, "{#notepad#}typed");
  // All three forms must give the same result, including --title=VALUE and options placed after
  // the script.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"keys", "--title", "Notepad", script},
        {"keys", "--title=Notepad", script},
        {"keys", script, "--title=Notepad", "--verbose"}}) {
    const auto result = RunProcess(BuiltProgram("korvane-cli"), args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The searched event appears only when the title selected the section after the window marker,
    // so it shows that the title value was taken.
    EXPECT_NE(result.out.find("{\"unit\": 116, \"up\": false}"), std::string::npos) << result.out;
  }
}

TEST(CommandLine, TheManualRendersCleanAndDescribesEveryCommand) {
  const std::string manual = std::string(KORVANE_SOURCE_DIR) + "/docs/korvane-cli.1";
  // -ww turns on all warnings and -z discards the formatted output, so anything groff prints on
  // stderr is a diagnostic.
  const auto groff = RunProcess("/usr/bin/groff", {"-man", "-Tutf8", "-ww", "-z", manual});
  EXPECT_EQ(groff.exitCode, 0);
  EXPECT_EQ(groff.err, "") << "groff warns";

  const std::string text = test::ReadFileBytes(manual);
  const std::string help = RunProcess(BuiltProgram("korvane-cli"), {"--help"}).out;
  // help is cut at the Subcommands heading, and the first getline drops the rest of that heading
  // line.
  std::istringstream lines(help.substr(help.find("Subcommands:")));
  std::string line;
  std::getline(lines, line);
  int commands = 0;
  // The first word of each later line is taken as a command name and getline discards the rest of
  // the line, so every line after the heading is counted as a command.
  for (std::string command; lines >> command && std::getline(lines, line); ++commands) {
    // The manual must hold a .BR line that starts with the command name followed by a space.
    EXPECT_NE(text.find("\n.BR " + command + " "), std::string::npos) << command;
  }
  // Requiring at least six stops a help text with no subcommand lines from passing with zero
  // checks.
  EXPECT_GE(commands, 6);
}

}  // namespace
}  // namespace korvane
