// korvane-cli listen: the reader link without a window. Documents read
// from the port are checked and delivered through a program folder's
// settings, as the program does; each status shown and each delivery is
// printed as one JSON line.
#include <atomic>
#include <iostream>
#include <mutex>

#include "delivery/serial_read.hpp"
#include "device/reader_link.hpp"
#include "device/status_code.hpp"
#include "platform/common/clock.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/delivery_json.hpp"
#include "shell/cli/interrupts.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"
#include "shell/status_queue.hpp"

namespace korvane::cli {
namespace {

constexpr char kUsage[] = "usage: korvane-cli listen [--workdir DIR] [--port NAME] [--type]";

// Lines from two threads, never interleaved.
class LinePrinter {
 public:
  void Print(const Json& line) {
    std::lock_guard lock(mutex_);
    PrintJsonLine(std::cout, line);
    std::cout.flush();
  }

 private:
  std::mutex mutex_;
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

}  // namespace

int RunListen(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {"--type"}, {"--workdir", "--port"});
  if (!parsed || !parsed->positionals.empty()) {
    std::cerr << kUsage << '\n';
    return kExitUsage;
  }
  // Interrupts end the listening in an orderly way, a typing run too: they
  // are taken by a thread of their own, never by the reader's thread.
  std::atomic<bool> stop{false};
  platform::StopSignal stopTyping;
  StatusQueue queue;
  const InterruptWaiter interrupts([&] {
    stop = true;
    stopTyping.Request();
    queue.Wake();
  });

  const std::filesystem::path workdir = parsed->Value("--workdir", ".");
  ProgramFolder folder = LoadProgramFolder(workdir);
  if (parsed->values.contains("--port"))
    folder.settings.comport = platform::Utf8ToUtf16(parsed->Value("--port"));
  SettingsRecord settings;
  settings.Store(folder.settings);

  std::string error;
  std::unique_ptr<platform::KeyboardSink> keyboard;
  std::unique_ptr<platform::ForegroundWindow> window;
  if (parsed->Has("--type")) {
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

  LinePrinter printer;
  platform::StreamDesktop desktop(std::cerr);
  ListenOwner owner(queue, settings, desktop, workdir);
  Serial_read reading(*keyboard, *window);
  reading.SetMainWnd(&owner);
  reading.m_indices = folder.indices;
  reading.m_typeText = parsed->Has("--type");
  reading.m_onDelivery = [&printer](const Delivery& d) {
    printer.Print({{"delivery", DeliveryJson(d)}});
  };

  queue.PushStatus(kStatusReady, 0);  // the main window starts with "Ready"
  ReaderLink link(
      GetReaderPort(desktop),
      [&reading](std::u16string_view message) { reading.ProcessMessage(message); },
      {[&queue](std::int32_t code, std::int32_t delay) { queue.PushStatus(code, delay); },
       [&settings] { return platform::Utf16ToUtf8(settings.Copy().comport); }});
  link.ConnectReader();

  NoStatusDisplay display;
  const auto showDue = [&] {
    const tSettings s = settings.Copy();
    while (const auto code =
               queue.DisplayStep(platform::TickCount(), s.showpopup, s.comport, display)) {
      printer.Print({{"status", *code}});
    }
  };
  while (!stop) {
    showDue();
    queue.WaitForStatus(platform::TickCount(), std::chrono::seconds(1));
  }
  link.Stop();
  // Statuses still held back by a delay are shown before leaving.
  while (!queue.Empty()) {
    queue.ReleaseHold();
    showDue();
  }
  return kExitDone;
}

}  // namespace korvane::cli
