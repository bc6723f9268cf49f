// korvane-cli listen: the reader link without a window. Documents read
// from the port are checked and delivered through a program folder's
// settings, as the program does; each document, each delivery and each
// status shown is printed as one JSON line. The main window's presence poll
// runs too.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "delivery/serial_read.hpp"
#include "device/reader_link.hpp"
#include "device/reader_presence_poll.hpp"
#include "device/status_code.hpp"
#include "platform/common/clock.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/interrupts.hpp"
#include "platform/common/log.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/delivery_json.hpp"
#include "shell/cli/document_json.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"
#include "shell/cli/status_json.hpp"
#include "shell/status_queue.hpp"
#include "shell/status_recorder.hpp"

namespace korvane::cli {
namespace {

struct ListenOptions {
  std::string workdir = ".";
  std::optional<std::string> port;
  bool type = false;
  std::string sysfs = "/sys";  // where the presence poll finds the USB devices
};

// Lines from two threads, never interleaved. The first line that cannot
// be written (the reader of a pipe gone, as with `listen | head`) is noticed:
// nothing more is printed, and `onFailure` asks for the orderly stop, so
// that the document being delivered still gets all its files.
class LinePrinter {
 public:
  explicit LinePrinter(std::function<void()> onFailure) : onFailure_(std::move(onFailure)) {}

  // A line printed kWithNext goes out with the next line, or with Flush,
  // and wakes its reader once for both.
  enum class Send { kNow, kWithNext };
  void Print(const Json& line, Send send = Send::kNow) {
    std::lock_guard lock(mutex_);
    if (failure_ != 0) return;
    PrintJsonLine(std::cout, line);
    if (send == Send::kNow) FlushLocked();
  }
  void Flush() {
    std::lock_guard lock(mutex_);
    if (failure_ == 0) FlushLocked();
  }

  // 0 while every line got out; else the system's error of the write that
  // failed.
  int Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  void FlushLocked() {
    errno = 0;
    std::cout.flush();
    if (std::cout) return;
    failure_ = errno != 0 ? errno : EIO;
    platform::Log(platform::LogLevel::kInfo, "standard output cannot be written (" +
                                                 platform::ErrnoText(failure_) +
                                                 "): stopping in order");
    onFailure_();
  }

  std::function<void()> onFailure_;
  std::mutex mutex_;
  int failure_ = 0;
};

// The main window's part for the reading object: the status queue, the
// settings, the desktop and the program folder.
class ListenOwner : public SerialReadOwner {
 public:
  ListenOwner(StatusQueue& queue, SettingsRecord& settings, platform::Desktop& desktop,
              std::filesystem::path workdir)
      : queue_(queue), settings_(settings), desktop_(desktop), workdir_(std::move(workdir)) {}
  void PushStatus(std::int32_t code, std::int32_t delay) override {
    queue_.PushStatus(code, delay);
  }
  SettingsRecord& Settings() override { return settings_; }
  platform::Desktop& Desktop() override { return desktop_; }
  std::filesystem::path Workdir() override { return workdir_; }

 private:
  StatusQueue& queue_;
  SettingsRecord& settings_;
  platform::Desktop& desktop_;
  std::filesystem::path workdir_;
};

int RunListen(const ListenOptions& options) {
  // An interrupt, or an output that has gone, ends the listening in order:
  // never in the middle of a document, and nothing the reader has sent is
  // lost. An interrupt also cuts a typing run short, which puts the
  // keyboard back.
  std::atomic<bool> stop{false};
  platform::StopSignal stopTyping;
  StatusQueue queue;
  const auto requestStop = [&stop, &queue] {
    stop = true;
    queue.Wake();
  };
  platform::IgnoreBrokenPipes();
  const auto interrupts = platform::WatchInterrupts([&] {
    stopTyping.Request();
    requestStop();
  });
  if (!interrupts) {
    std::cerr << "korvane-cli listen: interrupts cannot be taken\n";
    return kExitFailed;
  }

  const std::filesystem::path workdir = platform::PathOfUtf8(options.workdir);
  auto loaded = LoadProgramFolder(workdir, "listen");
  if (!loaded) return kExitFailed;
  ProgramFolder& folder = *loaded;
  if (options.port) folder.settings.comport = platform::Utf8ToUtf16(*options.port);
  SettingsRecord settings;
  settings.Store(folder.settings);

  std::string error;
  std::unique_ptr<platform::KeyboardSink> keyboard;
  std::unique_ptr<platform::ForegroundWindow> window;
  if (options.type) {
    keyboard = platform::OpenKeyboard(error, &stopTyping);
    if (!keyboard) {
      std::cerr << "korvane-cli listen: " << error << '\n';
      return kExitFailed;
    }
    window = platform::OpenForegroundWindow();
  } else {
    keyboard = std::make_unique<platform::RecordingKeyboard>();
    window = std::make_unique<platform::FixedForegroundWindow>(u"");
  }

  LinePrinter printer(requestStop);
  platform::StreamDesktop desktop(std::cerr);
  ListenOwner owner(queue, settings, desktop, workdir);
  Serial_read reading(*keyboard, *window);
  reading.SetMainWnd(&owner);
  reading.m_indices = folder.indices;
  reading.m_typeText = options.type;
  // The document line goes out with the line that follows it, most often
  // its first delivery: a script reading the output is woken once for both,
  // rather than while the delivery is still being made.
  reading.m_onDocument = [&printer](const RecognizedMessage& message, std::int32_t kind) {
    printer.Print({{"document", DocumentJson(message, kind)}}, LinePrinter::Send::kWithNext);
  };
  reading.m_onDelivery = [&printer](const Delivery& d) {
    printer.Print({{"delivery", DeliveryJson(d)}});
  };

  queue.PushStatus(kStatusReady, 0);  // the main window starts with "Ready"
  ReaderLink link(
      GetReaderPort(desktop),
      [&reading, &printer](std::u16string_view message) {
        reading.ProcessMessage(message);
        printer.Flush();  // the document line of a read that delivers nothing
      },
      {[&queue](std::int32_t code, std::int32_t delay) { queue.PushStatus(code, delay); },
       [&settings] { return platform::Utf16ToUtf8(settings.Copy().comport); }});
  link.ConnectReader();

  // The main window's timer 2: a reader unplugged and plugged back in is
  // told, and reconnected. The link is started above already, since the
  // port is named; the first presence finds it running.
  ReaderPresencePoll presence(
      platform::PathOfUtf8(options.sysfs),
      {[&queue](std::int32_t code, std::int32_t delay) { queue.PushStatus(code, delay); },
       [&link] { link.ConnectReader(); }, [&link] { link.ReconnectReader(); }});
  constexpr std::chrono::milliseconds kPresencePeriod{1000};
  auto nextPoll = std::chrono::steady_clock::now() + kPresencePeriod;

  StatusRecorder display;
  const auto showDue = [&] {
    const tSettings s = settings.Copy();
    while (const auto code =
               queue.DisplayStep(platform::TickCount(), s.showpopup, s.comport, display)) {
      printer.Print(StatusJson(*code, display.Take()));
    }
  };
  while (!stop) {
    if (const auto now = std::chrono::steady_clock::now(); now >= nextPoll) {
      presence.Poll();
      nextPoll += kPresencePeriod;
      // A late tick starts the count anew rather than catching up.
      if (nextPoll <= now) nextPoll = now + kPresencePeriod;
    }
    showDue();
    const auto untilPoll =
        std::chrono::ceil<std::chrono::milliseconds>(nextPoll - std::chrono::steady_clock::now());
    queue.WaitForStatus(platform::TickCount(),
                        std::clamp(untilPoll, std::chrono::milliseconds(1), kPresencePeriod));
  }
  const std::u16string unfinished = link.Drain();
  if (!unfinished.empty()) {
    std::cerr << "korvane-cli listen: the reader began a message and never ended it (no ETX); "
                 "it is not delivered: "
              << ToJsonLine(platform::Utf16ToUtf8(unfinished)) << '\n';
  }
  // Statuses still held back by a delay are shown before leaving.
  while (!queue.Empty()) {
    queue.ReleaseHold();
    showDue();
  }
  // A pipe whose reader has gone is the end its reader chose, as for
  // `yes | head`; any other failure to write is one.
  if (const int failure = printer.Failure(); failure != 0 && failure != EPIPE) {
    std::cerr << "korvane-cli listen: cannot write the output: " << platform::ErrnoText(failure)
              << '\n';
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

void AddListenCommand(CommandLine& line) {
  const auto options = std::make_shared<ListenOptions>();
  CLI::App& command = line.AddCommand(
      "listen", "Runs the reader link: reads documents and delivers them until interrupted.",
      "korvane-cli listen [--workdir DIR] [--port NAME] [--type]",
      [options] { return RunListen(*options); });
  command.add_option("--workdir", options->workdir, "the program folder")
      ->type_name("DIR")
      ->capture_default_str();
  command
      .add_option("--port", options->port,
                  "the reader's port (COMn or a device path) instead of the settings'")
      ->type_name("NAME");
  command.add_flag("--type", options->type, "type each delivery into the focused window");
  // As for `usb`; left out of the help, since it is for tests.
  command.add_option("--sysfs", options->sysfs, "the sysfs root")->type_name("DIR")->group("");
}

}  // namespace korvane::cli
