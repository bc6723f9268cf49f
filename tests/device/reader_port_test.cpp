// What the reader port says beside its messages: the system's reason.
#include "device/reader_port.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/posix/pseudo_terminal.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

// Line settings handed to every Open call; nothing in these tests checks how they reach the
// device.
constexpr DCB kReaderLine{.BaudRate = 9600, .ByteSize = 7, .Parity = 2, .StopBits = 0};

TEST(ReaderPort, APortThatCannotBeOpenedIsShownAndLoggedWithTheReason) {
  test::TempDir dir;
  // An empty regular file opens but is rejected as no serial port, which gives the third case its
  // reason.
  test::WriteFileBytes(dir / "not-a-terminal", "");
  test::WriteFileBytes(dir / "ports", "COM7=" + (dir / "missing-tty").string() + "\n");
  // The port map turns COM7 into a path that does not exist, so the second case fails when it
  // opens the mapped path.
  setenv("KORVANE_PORT_MAP", (dir / "ports").c_str(), 1);
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {"/dev/nonexistent-reader", "cannot open /dev/nonexistent-reader: No such file or directory"},
      {"COM7", "cannot open " + (dir / "missing-tty").string() + ": No such file or directory"},
      {(dir / "not-a-terminal").string(),
       (dir / "not-a-terminal").string() + " is no serial port: Inappropriate ioctl for device"},
      {"nonsense", "no device for the port name nonsense"},
  };
  // Each case gets a fresh desktop, log and port, so the one-message and one-line checks see only
  // that case.
  for (const Case& c : cases) {
    test::RecordingDesktop desktop;
    test::RecordingLog log;
    ReaderPort port(desktop);
    // Open returns 0 on failure; the second test shows 1 on success.
    EXPECT_EQ(port.Open(kReaderLine, c.name), 0);
    // The operator's message stays as it is, with the reason beside it.
    EXPECT_EQ(desktop.messages(),
              std::vector<std::string>{"Korvane: Check Control Panel Settings"});
    EXPECT_EQ(desktop.causes(), std::vector<std::string>{c.reason});
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // The log names the port as it was given, COM7 and not its mapped path, and then the same
    // reason the desktop got.
    EXPECT_NE(lines[0].find("Z error: the reader's port " + c.name + ": " + c.reason),
              std::string::npos)
        << lines[0];
  }
  // Unset so the map cannot reach later tests in the same process.
  unsetenv("KORVANE_PORT_MAP");
}

TEST(ReaderPort, AFailedReadIsLoggedWithTheReason) {
  platform::PseudoTerminal terminal;
  std::string error;
  ASSERT_TRUE(terminal.Open(error)) << error;
  test::RecordingDesktop desktop;
  test::RecordingLog log;
  ReaderPort port(desktop);
  ASSERT_EQ(port.Open(kReaderLine, terminal.DevicePath()), 1);
  terminal.Close();  // the reader is unplugged
  char buffer[101];
  std::uint32_t received = 0;
  // Read returns 0 on failure; only the log prefix up to the colon is checked, so any system
  // reason text passes.
  EXPECT_EQ(port.Read(buffer, 100, received), 0);
  EXPECT_EQ(desktop.messages(),
            std::vector<std::string>{"Korvane: Reading of serial communication has problem."});
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("error: the reader's port " + terminal.DevicePath() + ": "),
            std::string::npos)
      << lines[0];
}

}  // namespace
}  // namespace korvane
