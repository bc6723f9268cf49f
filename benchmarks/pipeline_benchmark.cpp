// From the reader's ETX to the end of a delivery: a framed passport is
// written to a pseudo-terminal that the reader link reads, and the time runs
// until the file tab's file is written, or until the typing tab's first key
// event reaches the (recording) keyboard. The link's read returns 3 ms after
// the last byte, as the reader's port time-outs prescribe; the in-process
// variant starts at the framing instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>

#include "config/settings_file.hpp"
#include "delivery/serial_read.hpp"
#include "device/message_framing.hpp"
#include "device/reader_link.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/posix/pseudo_terminal.hpp"
#include "support/formatter_folder.hpp"

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kFrame =
    "\x02P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\rL898902C36UTO7408122F1204159ZE184226B<<<<<"
    "10\x03";

// Marks the moment the awaited event happens.
class Finish {
 public:
  // Only the first Mark after a Wait records its time; later marks before the next Wait leave
  // `at_` as it is. The condition variable is notified after the lock is released.
  void Mark() {
    {
      std::lock_guard lock(mutex_);
      if (!done_) at_ = Clock::now();
      done_ = true;
    }
    changed_.notify_all();
  }
  // Returns the time of the event, not of the wake-up, so the benchmark thread's own scheduling
  // delay is not measured. Clearing `done_` makes the next iteration wait for a new mark.
  Clock::time_point Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return done_; });
    done_ = false;
    return at_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  Clock::time_point at_;
};

// Marks the moment a typing tab's delivery sends its first key-down. `BeginRun` rearms it for each
// run.
class FirstKey : public platform::RecordingKeyboard {
 public:
  explicit FirstKey(Finish& finish) : finish_(finish) {}
  void BeginRun() override { first_ = true; }
  // `first_` is cleared by any Unicode event, so a run marks only if its very first Unicode event
  // is a key-down.
  void Unicode(char16_t, bool up) override {
    if (!up && first_) finish_.Mark();
    first_ = false;
  }
  void Pause(std::int32_t) override {}

 private:
  Finish& finish_;
  bool first_ = false;
};

// Serves the reading object a settings record, the temporary working folder and a desktop that
// writes to stderr; status pushes are dropped.
class Owner : public SerialReadOwner {
 public:
  explicit Owner(std::filesystem::path workdir) : workdir_(std::move(workdir)) {}
  void PushStatus(std::int32_t, std::int32_t) override {}
  SettingsRecord& Settings() override { return settings; }
  platform::Desktop& Desktop() override { return desktop; }
  std::filesystem::path Workdir() override { return workdir_; }
  SettingsRecord settings;
  platform::StreamDesktop desktop{std::cerr};

 private:
  std::filesystem::path workdir_;
};

// Members are built in declaration order. `workdir` comes before `owner`, which takes its path,
// and `finish` comes before `keyboard`, which holds a reference to it.
struct Pipeline {
  explicit Pipeline(std::int32_t savefile)
      : owner(workdir.path()), keyboard(finish), reading(keyboard, window) {
    tSettings settings;
    settings.tablist.Add();
    Tab tab;
    tab.data = u"<FAM>{TAB}<NAME1>{TAB}<DOB dd.mm.yyyy>{ENTER}";
    tab.savefile = savefile;
    tab.filename = u"guests.txt";
    settings.tablist.Set(0, tab);
    owner.settings.Store(settings);
    reading.SetMainWnd(&owner);
    // For a file tab the end is the delivery itself. For a typing tab `FirstKey` marks instead, so
    // the delivery callback stays silent.
    reading.m_onDelivery = [this, savefile](const Delivery&) {
      if (savefile != kTypeIntoWindow) finish.Mark();
    };
  }
  test::FormatterFolder component;
  test::TempDir workdir;
  Finish finish;
  Owner owner;
  FirstKey keyboard;
  platform::FixedForegroundWindow window{u""};
  Serial_read reading;
};

void ThroughThePort(benchmark::State& state, std::int32_t savefile) {
  Pipeline pipeline(savefile);
  platform::PseudoTerminal terminal;
  std::string error;
  if (!terminal.Open(error)) return state.SkipWithError(error.c_str());
  platform::StreamDesktop desktop(std::cerr);
  ReaderPort port(desktop);
  // Every framed message goes straight to the pipeline. Status reports are ignored, and the port
  // to open is the pseudo-terminal's device.
  ReaderLink link(
      port, [&pipeline](std::u16string_view message) { pipeline.reading.ProcessMessage(message); },
      {[](std::int32_t, std::int32_t) {}, [&terminal] { return terminal.DevicePath(); }});
  link.ConnectReader();
  // The terminal turns raw once the link has opened and configured the port; writing earlier could
  // lose the frame.
  if (!terminal.WaitUntilRaw(std::chrono::seconds(5)))
    return state.SkipWithError("port not opened");
  for (auto _ : state) {
    terminal.Write(kFrame);
    // The clock starts after the write, so the link's 3 ms read time-out is inside each sample.
    const auto written = Clock::now();
    const auto done = pipeline.finish.Wait();
    state.SetIterationTime(std::chrono::duration<double>(done - written).count());
  }
  link.Stop();
}

void InProcess(benchmark::State& state, std::int32_t savefile) {
  Pipeline pipeline(savefile);
  const MessageHandler handler = [&pipeline](std::u16string_view message) {
    pipeline.reading.ProcessMessage(message);
  };
  MessageBuffer message;
  for (auto _ : state) {
    const auto start = Clock::now();
    // The whole frame goes in as one chunk. If the delivery finishes inside this call, the mark is
    // already set and Wait returns at once.
    FrameChunk(kFrame, message, handler);
    const auto done = pipeline.finish.Wait();
    state.SetIterationTime(std::chrono::duration<double>(done - start).count());
  }
}

// With manual time, only the spans given to SetIterationTime are reported.
BENCHMARK_CAPTURE(ThroughThePort, FileTab, kSaveToFile)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ThroughThePort, TypingTabFirstKey, kTypeIntoWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InProcess, FileTab, kSaveToFile)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(InProcess, TypingTabFirstKey, kTypeIntoWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
