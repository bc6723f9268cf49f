// From the reader's last byte to the delivery line of korvane-cli listen:
// a framed passport is written to a pseudo-terminal that listen reads, and
// the time runs until listen prints the delivery line of its file tab. The
// samples, their median and the worst are printed (milliseconds).
//
//   listen_latency [--cli PATH] [--runs N] [--usb] [-- LISTEN-OPTION...]
//
// --usb gives listen a sysfs tree of twenty USB devices with a known reader
// among them (--sysfs), so that its presence poll has devices to go through.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/posix/pseudo_terminal.hpp"
#include "support/fake_usb.hpp"
#include "support/formatter_folder.hpp"
#include "support/process.hpp"
#include "support/settings_fixtures.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace korvane;

const std::string kFrame =
    "\x02P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<"
    "10\x03";

// Lines of a child's standard output, read as they come.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // The next line, or an empty string after 10 s or at the end of the
  // output.
  std::string Next() {
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < giveUp) {
      if (const size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      pollfd ready{fd_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) return "";
      pending_.append(buffer, static_cast<size_t>(n));
    }
    return "";
  }

 private:
  int fd_;
  std::string pending_;
};

int Usage() {
  std::cerr << "usage: listen_latency [--cli PATH] [--runs N] [--usb] [-- LISTEN-OPTION...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cli = test::BuiltProgram("korvane-cli");
  int runs = 30;
  bool usb = false;
  std::vector<std::string> extra;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cli" && i + 1 < argc) {
      cli = argv[++i];
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--usb") {
      usb = true;
    } else if (arg == "--") {
      extra.assign(argv + i + 1, argv + argc);
      break;
    } else {
      return Usage();
    }
  }

  test::FormatterFolder component;
  test::TempDir workdir;
  if (!test::WriteProgramFolder(workdir.path(),
                                {test::MakeTab(u"<FAM>{TAB}<NAME1>{TAB}<DOB dd.mm.yyyy>{ENTER}",
                                               kSaveToFile, u"guests.txt")})) {
    std::cerr << "listen_latency: cannot write the settings\n";
    return 1;
  }
  test::FakeUsb devices;
  if (usb) {
    for (int i = 1; i < 20; ++i)
      devices.Device("1-" + std::to_string(i), "046d", "c5" + std::to_string(10 + i), "", {}, 2);
    devices.Device("2-1", "0db5", "0120", "RDR42");
    extra.insert(extra.end(), {"--sysfs", devices.sysfs().string()});
  }

  platform::PseudoTerminal terminal;
  std::string error;
  if (!terminal.Open(error)) {
    std::cerr << "listen_latency: " << error << '\n';
    return 1;
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return 1;
  std::vector<std::string> args = {"listen", "--workdir", workdir.path().string(), "--port",
                                   terminal.DevicePath()};
  args.insert(args.end(), extra.begin(), extra.end());
  test::ChildProcess listen(cli, args, test::ChildStreams{.out = "", .err = "", .outFd = out[1]});
  close(out[1]);
  LineReader lines(out[0]);
  if (!terminal.WaitUntilRaw(std::chrono::seconds(10))) {
    std::cerr << "listen_latency: listen never opened the port\n";
    return 1;
  }

  std::vector<double> samples;
  for (int run = 0; run < runs; ++run) {
    terminal.Write(kFrame);
    const auto written = Clock::now();
    // The document's status line may come before its delivery line or
    // after it: a run ends when both are in.
    bool delivered = false, shown = false;
    while (!delivered || !shown) {
      const std::string line = lines.Next();
      if (line.empty()) {
        std::cerr << "listen_latency: no delivery line\n";
        return 1;
      }
      if (!delivered && line.find("\"delivery\"") != std::string::npos) {
        delivered = true;
        samples.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - written).count());
      }
      shown = shown || line.find("\"status\": 9") != std::string::npos;
    }
  }
  for (const double sample : samples)
    std::printf("%.2f ", sample);
  std::sort(samples.begin(), samples.end());
  std::printf("\nlast byte to delivery line, %d runs: median %.2f ms, worst %.2f ms\n", runs,
              samples[samples.size() / 2], samples.back());
  listen.Signal(SIGINT);
  listen.Wait();
  close(out[0]);
  return 0;
}
