// What korvane-cli says about causes: the log with --verbose, and the one
// line about a formatter that cannot be created.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <thread>

#include "config/settings_file.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/settings_fixtures.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;
using test::BuiltProgram;
using test::Lines;
using test::RunProcess;

// Checks what korvane-cli writes on stderr when the formatter component cannot be created, and
// which time-stamped log lines --verbose adds. The Diagnostics fixture provides a component folder
// and a temporary directory holding a one-placeholder template. Tests break the component by
// removing its registry or pointing its class entry at a missing library, run render or listen,
// and compare stderr line by line. LogLines counts lines shaped like log entries, Count counts
// non-overlapping occurrences, and NoticeFor builds the prefix of the one-line notice each command
// prints. ListenDiagnostics runs listen through a shell with stderr sent to a file and stops it
// with SIGINT.
const std::string kPassport =
    "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<10";
// A log line is a UTC timestamp with milliseconds and a Z, then a level and the message.
// regex_match must match the whole line, so notices without a timestamp are not counted.
const std::regex kLogLine(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (error|warning|info): .*)");

size_t LogLines(const std::string& err) {
  size_t count = 0;
  for (const std::string& line : Lines(err))
    count += std::regex_match(line, kLogLine) ? 1 : 0;
  return count;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  // The search resumes after each match, so overlaps count once: "aa" in "aaa" counts 1. what must
  // not be empty, or at never advances.
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
    ++count;
  return count;
}

std::string NoticeFor(const std::string& command) {
  // The prefix ends with ": " so each test appends the cause that should follow it.
  return "korvane-cli " + command + ": the formatter \"Tavlin.Tavliner\" cannot be created: ";
}

class Diagnostics : public ::testing::Test {
 protected:
  // The template is written in the constructor body, after the member directory exists.
  Diagnostics() { test::WriteFileBytes(dir_ / "template.txt", "<FAM>"); }
  std::string Template() const { return (dir_ / "template.txt").string(); }

  test::FormatterFolder component_;
  test::TempDir dir_;
};

TEST_F(Diagnostics, VerboseShowsTheLogWhereverItStandsAndOnlyThen) {
  // With the registry gone, the formatter is unregistered for every case below.
  std::filesystem::remove_all(component_.registry());
  struct Case {
    std::vector<std::string> args;
    bool verbose;
  };
  // --verbose is accepted before the subcommand, after all its options, or between them.
  const Case cases[] = {
      {{"render", "--template", Template()}, false},
      {{"--verbose", "render", "--template", Template()}, true},
      {{"render", "--template", Template(), "--verbose"}, true},
      {{"render", "--verbose", "--template", Template()}, true},
  };
  for (const Case& c : cases) {
    const auto result = RunProcess(BuiltProgram("korvane-cli"), c.args, kPassport);
    // The contract's output and status do not change.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The render still succeeds, with empty text, when the formatter is missing.
    EXPECT_NE(result.out.find("\"text\": \"\""), std::string::npos) << result.out;
    // The formatter's absence is said once, verbose or not.
    EXPECT_EQ(Count(result.err, NoticeFor("render") + "0x800401F3 (ProgID not registered)"), 1u)
        << result.err;
    if (c.verbose) {
      // Verbose mode adds exactly one log line, carrying the same error code as the notice.
      EXPECT_EQ(LogLines(result.err), 1u) << result.err;
      EXPECT_NE(result.err.find("Z error: cannot create \"Tavlin.Tavliner\": 0x800401F3"),
                std::string::npos)
          << result.err;
    } else {
      EXPECT_EQ(LogLines(result.err), 0u) << result.err;
      // Without --verbose, stderr holds the notice line and nothing else.
      EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
    }
  }
}

TEST_F(Diagnostics, EveryCommandTakesVerbose) {
  // check and keys read empty stdin, and settings gets a workdir that holds no Settings.dat.
  const std::vector<std::vector<std::string>> commands = {
      {"check", "--verbose"},
      {"--verbose", "settings", "--workdir", dir_.path().string()},
      {"keys", "--verbose"},
  };
  for (const auto& args : commands) {
    const auto result = RunProcess(BuiltProgram("korvane-cli"), args, "");
    EXPECT_EQ(result.exitCode, 0) << args[0] << ": " << result.err;
  }
  // With the formatter in place, a render says nothing on stderr at all.
  const auto rendered = RunProcess(BuiltProgram("korvane-cli"),
                                   {"--verbose", "render", "--template", Template()}, kPassport);
  EXPECT_EQ(rendered.exitCode, 0);
  EXPECT_EQ(rendered.err, "");
  EXPECT_NE(rendered.out.find("\"text\": \"ERIKSSON\""), std::string::npos) << rendered.out;
}

// A whole delivery calls the formatter for each tab and each file name: the
// operator is told once.
TEST_F(Diagnostics, AMissingFormatterIsSaidOncePerRenderWithItsCause) {
  // The class entry points at a library that does not exist and the ProgID maps to that class, so
  // creation fails at loading rather than at lookup.
  test::WriteFileBytes(component_.registry() / "clsid" / "{00000000-0000-0000-0000-0000000000C1}",
                       "library=" + (dir_ / "gone.so").string() + "\n");
  test::WriteFileBytes(component_.registry() / "progid" / "Tavlin.Tavliner",
                       "{00000000-0000-0000-0000-0000000000C1}\n");
  const auto workdir = dir_ / "program";
  std::filesystem::create_directories(workdir);
  SaveSettings file;
  file.SetPath(workdir / "Settings.dat");
  // Both tabs have a placeholder in the template and in the file name, so one render makes several
  // formatter calls.
  file.SetSettings(
      test::SettingsWithTabs({test::MakeTab(u"<FAM>", kSaveToFile, u"guests_<FAM>.txt"),
                              test::MakeTab(u"<NAT>", kSaveAlways, u"log_<NAT>.txt")}));
  ASSERT_TRUE(file.Write());
  const auto result = RunProcess(BuiltProgram("korvane-cli"),
                                 {"render", "--workdir", workdir.string(), "--dry-run"}, kPassport);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Despite those calls, stderr must be exactly one line.
  EXPECT_EQ(Lines(result.err),
            std::vector<std::string>{
                NoticeFor("render") +
                "0x800401F8 (library not found or not loadable): " + (dir_ / "gone.so").string() +
                ": cannot open shared object file: No such file or "
                "directory; its text is empty"});
}

// korvane-cli listen, as a user runs it, with stderr kept in a file.
class ListenDiagnostics : public Diagnostics {
 protected:
  // Writes a Settings.dat with one save-to-file tab into workdir_ before each listen test.
  ListenDiagnostics() {
    std::filesystem::create_directories(workdir_);
    SaveSettings file;
    file.SetPath(workdir_ / "Settings.dat");
    file.SetSettings(test::SettingsWithTabs({test::MakeTab(u"<FAM>", kSaveToFile, u"out.txt")}));
    EXPECT_TRUE(file.Write());
  }

  // Runs listen on `port` until `done` holds for its output (or 10 s).
  std::string Listen(const std::string& port, const std::vector<std::string>& extra,
                     const std::function<bool(const std::string&)>& done) {
    // exec makes the shell replace itself with korvane-cli, so the process signalled below is the
    // program itself, not the shell.
    std::string command = "exec '" + BuiltProgram("korvane-cli") + "' listen --workdir '" +
                          workdir_.string() + "' --port '" + port + "'";
    for (const std::string& arg : extra)
      command += " " + arg;
    // The shell redirect sends stderr to listen.err.
    command += " 2>'" + (dir_ / "listen.err").string() + "'";
    // Output from a previous run is removed so done cannot be satisfied by stale text.
    std::filesystem::remove(dir_ / "listen.out");
    std::filesystem::remove(dir_ / "listen.err");
    test::ChildProcess listen("/bin/sh", {"-c", command}, (dir_ / "listen.out").string());
    // Polls stdout and stderr together every 10 ms, up to 1000 times, about 10 s. After the limit
    // listen is stopped anyway, and the checks on the returned text report whatever was missed.
    for (int i = 0; i < 1000 && !done(test::ReadFileBytes(dir_ / "listen.out") +
                                      test::ReadFileBytes(dir_ / "listen.err"));
         ++i) {
      std::this_thread::sleep_for(10ms);
    }
    listen.Signal(SIGINT);
    // listen must exit with status 0 when interrupted.
    EXPECT_EQ(listen.Wait(), 0);
    return test::ReadFileBytes(dir_ / "listen.err");
  }

  std::filesystem::path workdir_ = dir_ / "program";
};

TEST_F(ListenDiagnostics, AMissingFormatterIsSaidOnceForManyDocuments) {
  std::filesystem::remove_all(component_.registry());
  test::WriteFileBytes(dir_ / "passport.txt",
                       "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\n"
                       "L898902C36UTO7408122F1204159ZE184226B<<<<<10\n");
  const std::string passport = (dir_ / "passport.txt").string();
  // reader-sim plays the passport file three times, and its first output line is the port that
  // listen opens.
  test::ChildProcess reader(BuiltProgram("reader-sim"),
                            {"--pause", "50", "--linger", "10000", passport, passport, passport},
                            (dir_ / "reader.out").string());
  std::string device;
  // Waits about 10 s at most for that first line before giving up.
  for (int i = 0; i < 1000 && device.find('\n') == std::string::npos; ++i) {
    device = test::ReadFileBytes(dir_ / "reader.out");
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_NE(device.find('\n'), std::string::npos);
  // listen is stopped once its output shows three deliveries.
  const std::string err = Listen(device.substr(0, device.find('\n')), {}, [](const std::string& t) {
    return Count(t, "\"delivery\"") >= 3;
  });
  // Three documents must yield one notice, naming the registry that had no entry.
  EXPECT_EQ(Lines(err),
            std::vector<std::string>{NoticeFor("listen") +
                                     "0x800401F3 (ProgID not "
                                     "registered): no entry in " +
                                     component_.registry().string() + "; its text is empty"});
}

// The message shows the reason without --verbose (the mistakes test
// covers that); --verbose adds the log's line before it.
TEST_F(ListenDiagnostics, APortThatCannotBeOpenedIsLoggedWithVerbose) {
  // A path that does not exist, so opening the port fails.
  const std::string port = (dir_ / "no-such-tty").string();
  const auto lines = Lines(Listen(port, {"--verbose"}, [](const std::string& t) {
    return t.find("Check Control Panel Settings") != std::string::npos;
  }));
  // Exactly two lines are expected: the log entry, then the message with its reason.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], kLogLine)) << lines[0];
  EXPECT_NE(lines[0].find("error: the reader's port " + port + ": cannot open " + port +
                          ": No such file or directory"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1], "Korvane: Check Control Panel Settings (cannot open " + port +
                          ": No such file or directory)");
}

}  // namespace
}  // namespace korvane
