// sti-host with the driver library on the simulated scanner: each press of
// the button runs the configured command once.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "driver_fixture.hpp"
#include "platform/common/device_file.hpp"
#include "support/process.hpp"

namespace korvane::stidriver::test {
namespace {

using namespace korvane::platform;
using korvane::test::BuiltProgram;
using korvane::test::ChildProcess;
using korvane::test::Lines;
using korvane::test::ReadFileBytes;
using korvane::test::RunProcess;
using Counts = tools::ScannerSim::Counts;

// Waits until the file holds `count` lines (a process writes it).
std::vector<std::string> WaitForLines(const std::filesystem::path& file, std::size_t count) {
  // Polls every 10 ms with no time limit, re-reading the whole file each time. It returns as soon
  // as there are at least `count` lines, so more may already be present.
  for (;;) {
    std::vector<std::string> lines = Lines(ReadFileBytes(file));
    if (lines.size() >= count) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class StiHost : public DriverFixture {
 protected:
  // Arguments for sti-host, in pairs: the port, the fixture's parameters folder, the built driver,
  // and a shell command that appends the event and device to ran.txt. Element 3 is the parameters
  // folder, which one case below replaces.
  std::vector<std::string> HostArgs(const std::string& port) {
    return {"--port",       port,
            "--parameters", parameters_.Folder().string(),
            "--driver",     BuiltProgram("libquenbry.so"),
            "--run",        "echo \"$STI_EVENT $STI_DEVICE\" >> " + (folder_ / "ran.txt").string()};
  }
};

TEST_F(StiHost, RunsItsCommandExactlyOncePerPressAndStopsCleanly) {
  WriteButtonParameters();
  const std::string port = (folder_ / "scanner.sock").string();
  const auto output = folder_ / "host.out";
  ChildProcess host(BuiltProgram("sti-host"), HostArgs(port), output.string());
  // The host's first output line announces that it is ready before any press is made.
  EXPECT_EQ(WaitForLines(output, 1)[0], R"({"ready": true})");
  // Each run of the command writes the scan event as text and then the port, taken from the
  // STI_EVENT and STI_DEVICE variables it is given.
  const std::string ran = ToString(kScanEvent) + " " + port;
  for (std::size_t press = 1; press <= 3; ++press) {
    SCOPED_TRACE(press);
    const int queries = scanner_.Count().buttonQueries;
    // Waits for a fresh button query so the press lands while the host is polling.
    ASSERT_TRUE(scanner_.WaitUntil([&](const Counts& c) { return c.buttonQueries > queries; }));
    scanner_.PressButton();
    EXPECT_EQ(WaitForLines(folder_ / "ran.txt", press).back(), ran);
    // Past the debounce, and one more step.
    const int after = scanner_.Count().buttonQueries;
    ASSERT_TRUE(scanner_.WaitUntil([&](const Counts& c) { return c.buttonQueries >= after + 2; }));
  }
  host.Signal(SIGTERM);
  EXPECT_EQ(host.Wait(), 0);
  // After SIGTERM the host must exit 0 after exactly three runs. Its output must hold five lines:
  // the ready line, the stopped line, and three lines between them, the first of which is checked
  // as an event line with status 0.
  EXPECT_EQ(Lines(ReadFileBytes(folder_ / "ran.txt")).size(), 3u);
  const std::vector<std::string> lines = Lines(ReadFileBytes(output));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], R"({"event": ")" + ToString(kScanEvent) + R"(", "status": 0})");
  EXPECT_EQ(lines.back(), R"({"stopped": true})");
  EXPECT_EQ(scanner_.Count().pressesReported, 3);
}

TEST_F(StiHost, FailsWithTheDriversReasonWhenTheDeviceCannotBeOpened) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exit;
    std::string message;
  };
  WriteButtonParameters();
  const std::string missing = (folder_ / "no-scanner").string();
  const std::string noDriver = (folder_ / "none.so").string();
  std::vector<std::string> noParameters = HostArgs(missing);
  noParameters[3] = (folder_ / "no-parameters").string();
  // Driver failures exit with 1 and argument errors with 2. In every case the reason goes to
  // standard error and nothing goes to standard output.
  const Case cases[] = {
      {"no such port", HostArgs(missing), 1, "sti-host: the driver cannot open "},
      // The loader's reason once, not the result twice.
      {"no such driver",
       {"--port", missing, "--parameters", ".", "--driver", noDriver},
       1,
       "sti-host: cannot load the driver: 0x800401F8 (library not found or not loadable): " +
           noDriver + ": "},
      {"no port", {"--parameters", "."}, 2, "--port is required"},
      {"no such parameters folder", noParameters, 2,
       "--parameters: Directory does not exist: " + noParameters[3]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = RunProcess(BuiltProgram("sti-host"), c.args);
    EXPECT_EQ(result.exitCode, c.exit);
    // Only a prefix of each message is matched, so whatever reason the driver or loader appends
    // after it can vary.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(StiHost, TheScannerSimulatorPressesItsButtonOnSigusr1) {
  const auto socket = folder_ / "tool.sock";
  const auto output = folder_ / "sim.out";
  // Runs the simulator as its own program; its first output line names the socket it serves.
  ChildProcess sim(BuiltProgram("scanner-sim"), {"--socket", socket.string()}, output.string());
  EXPECT_EQ(WaitForLines(output, 1)[0], "ready " + socket.string());
  std::uint32_t error = 0;
  const auto file = OpenDeviceFile(socket.string(), error);
  ASSERT_NE(file, nullptr) << error;
  // One round trip: a four-byte write followed by a one-byte read, each waited on with a limit of
  // an hour.
  const auto ask = [&file] {
    DeviceRequest query;
    query.kind = DeviceRequestKind::kWrite;
    query.input = {0x01, 0x02, 0x00, 0x01};
    file->Submit(query)->WaitFor(std::chrono::hours(1));
    DeviceRequest read;
    read.kind = DeviceRequestKind::kRead;
    read.outputSize = 1;
    const auto transfer = file->Submit(read);
    transfer->WaitFor(std::chrono::hours(1));
    return transfer->Result().output;
  };
  EXPECT_EQ(ask(), std::vector<std::uint8_t>{0x00});
  sim.Signal(SIGUSR1);
  // The third output line reports that SIGUSR1 was taken as a press.
  EXPECT_EQ(WaitForLines(output, 3)[2], "press");
  // The next answer is 0x10 and the one after is 0x00 again, so a single read uses up the press.
  EXPECT_EQ(ask(), std::vector<std::uint8_t>{0x10});
  EXPECT_EQ(ask(), std::vector<std::uint8_t>{0x00});
  sim.Signal(SIGTERM);
  EXPECT_EQ(sim.Wait(), 0);
  EXPECT_EQ(Lines(ReadFileBytes(output)).back(), "stopped");
}

}  // namespace
}  // namespace korvane::stidriver::test
