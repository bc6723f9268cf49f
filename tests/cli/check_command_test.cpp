// korvane-cli check, run as a user runs it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "support/process.hpp"

namespace korvane {
namespace {

using test::BuiltProgram;
using test::ProcessResult;
using test::RunProcess;

// Runs the built korvane-cli check subcommand as a child process and inspects its standard output,
// which carries one JSON object per line for each message read. Check prepends "check" to the
// arguments and feeds the given text on standard input. JsonLines splits the output and parses
// each line, so any line that is not JSON throws and fails the test. The tests cover one message
// on stdin, a sample file named as an argument, framed input fed in chunks of several sizes,
// arbitrary bytes, usage mistakes with status 2, and an unreadable file with status 1.
ProcessResult Check(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> all{"check"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProcess(BuiltProgram("korvane-cli"), all, input);
}

// getline yields no empty line after a final newline, but a blank line inside the output would be
// parsed and throw.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Two lines joined by a carriage return. The expected output shows them as the first two of three
// lines, with the third empty.
const std::string kPassport =
    "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\r"
    "L898902C36UTO7408122F1204159ZE184226B<<<<<10";

TEST(CheckCommand, PrintsTheContractLineForOneMessage) {
  const ProcessResult result = Check({}, kPassport);
  EXPECT_EQ(result.exitCode, 0);
  // The exact string pins the key order, spacing and trailing newline of the contract line, not
  // only its values.
  EXPECT_EQ(result.out,
            "{\"kind\": 2, \"defects\": 0, \"deliver\": true, \"lines\": "
            "[\"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\", "
            "\"L898902C36UTO7408122F1204159ZE184226B<<<<<10\", \"\"], \"statuses\": [[9, 0]]}\n");
}

TEST(CheckCommand, ReadsTheSampleFiles) {
  // The path starts from the build's source directory macro, so the sample is read from the source
  // tree.
  const ProcessResult result =
      Check({std::string(KORVANE_SOURCE_DIR) + "/samples/messages/magnetic-card.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const auto lines = JsonLines(result.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["kind"], 11);
  EXPECT_EQ(lines[0]["familyName"], "DOE");
  EXPECT_EQ(lines[0]["givenNames"], "JOHN");
}

TEST(CheckCommand, FramesCarryTheKindAndReportFailedReads) {
  // Four frames lie between 0x02 and 0x03 bytes: the message, a lone asterisk, a short line, and
  // one holding only CR LF. The CR LF between the first two frames adds no output line of its own.
  const std::string stream = "\x02" + kPassport + "\x03\r\n\x02*\x03\x02V<UTO\rX\x03\x02\r\n\x03";
  // Chunks of 1, 7 and 100 bytes must give the same four lines, so framing cannot depend on where
  // reads split the stream.
  for (const char* chunk : {"1", "7", "100"}) {
    const ProcessResult result = Check({"--frames", "--chunk", chunk}, stream);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), 4u) << chunk;
    EXPECT_EQ(lines[0]["statuses"], nlohmann::json::parse("[[9, 0]]"));
    EXPECT_EQ(lines[1]["deliver"], false);
    EXPECT_EQ(lines[1]["kind"], 2);
    EXPECT_EQ(lines[1]["statuses"], nlohmann::json::parse("[[3, 3000], [0, 0]]"));
    EXPECT_EQ(lines[2]["kind"], 2);         // a visa leaves the kind in force
    EXPECT_EQ(lines[3]["deliver"], false);  // CR LF alone: no line at all
    EXPECT_EQ(lines[3]["lines"], nlohmann::json::parse(R"(["", "", ""])"));
  }
}

TEST(CheckCommand, AnyBytesAreProcessedNeverACrash) {
  std::mt19937 random(7);
  // 3 << 20 gives 3 MiB filled from a fixed seed, so the noise is the same on every run.
  std::string noise(3 << 20, '\0');
  for (char& byte : noise)
    byte = static_cast<char>(random());
  // The inputs are empty input, NUL bytes, a message with high bytes and an embedded NUL, the
  // noise, and 2 MiB of frame starts followed by 2 MiB of frame ends.
  const std::string inputs[] = {
      "",
      std::string("\0\0\0", 3),
      "P<UTO\xC0\xFF\x80\x98\r\0L898",
      noise,
      std::string(2 << 20, '\x02') + std::string(2 << 20, '\x03'),
  };
  for (const std::string& input : inputs) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--frames"}}) {
      const ProcessResult result = Check(args, input);
      EXPECT_EQ(result.exitCode, 0) << input.size() << result.err;
      for (const auto& line : JsonLines(result.out)) {
        // Whatever the input, each output line has three entries under lines and a boolean
        // deliver.
        EXPECT_EQ(line["lines"].size(), 3u);
        EXPECT_TRUE(line["deliver"].is_boolean());
      }
    }
  }
  // Without frames, the whole input is one message, whatever it holds.
  EXPECT_EQ(JsonLines(Check({}, noise).out).size(), 1u);
  // Even empty input yields one line, marked not to deliver.
  const auto empty = JsonLines(Check({}, "").out);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0]["deliver"], false);
}

TEST(CheckCommand, BadUsageExitsTwoWithAUsageLine) {
  // Each entry is a usage mistake: a missing, zero, non-numeric or negative chunk, an unknown
  // option, and two files where one is allowed.
  const std::vector<std::vector<std::string>> usages = {
      {"--chunk"},       {"--chunk", "0"}, {"--chunk", "abc"},
      {"--chunk", "-5"}, {"--unknown"},    {"a.txt", "b.txt"},
  };
  for (const auto& args : usages) {
    const ProcessResult result = Check(args);
    EXPECT_EQ(result.exitCode, 2) << args[0];
    // The usage line is searched after a newline, so some message must come before it.
    EXPECT_NE(result.err.find("\nusage: korvane-cli check"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // With no subcommand, or an unknown one, the top-level usage is printed instead.
  for (const auto& args : {std::vector<std::string>{}, {"nonsense"}}) {
    const ProcessResult result = RunProcess(BuiltProgram("korvane-cli"), args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("\nusage: korvane-cli"), std::string::npos) << result.err;
  }
}

TEST(CheckCommand, AnUnreadableFileFailsWithAReason) {
  // A file that cannot be read is a runtime failure with status 1, and stderr names the path.
  const ProcessResult result = Check({"/nonexistent/message.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("/nonexistent/message.txt"), std::string::npos);
}

}  // namespace
}  // namespace korvane
