// The reader link on a real pseudo-terminal.
#include "device/reader_link.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <new>
#include <thread>

#include "platform/common/text.hpp"
#include "platform/posix/pseudo_terminal.hpp"
#include "support/port_name.hpp"
#include "support/recording_desktop.hpp"
#include "support/recording_log.hpp"

namespace korvane {
namespace {

using namespace std::chrono_literals;

// Statuses and messages as the link hands them over, with waits that end
// as soon as what is awaited has come.
class LinkFixture : public ::testing::Test {
 protected:
  LinkFixture() : port_(desktop_) {
    std::string error;
    EXPECT_TRUE(terminal_.Open(error)) << error;
    portName_ = terminal_.DevicePath();
  }

  ReaderLink& Link() {
    if (!link_) {
      link_ = std::make_unique<ReaderLink>(
          port_,
          [this](std::u16string_view message) {
            const std::string text = platform::Utf16ToUtf8(message);
            Record(messages_, text);
            if (handle_) handle_(text);
          },
          ReaderLinkOwner{[this](std::int32_t code, std::int32_t) { Record(statuses_, code); },
                          [this] { return portName_; }});
    }
    return *link_;
  }

  template <typename T, typename V>
  void Record(std::vector<T>& list, V value) {
    {
      std::lock_guard lock(mutex_);
      list.push_back(value);
    }
    changed_.notify_all();
  }

  // Waits up to 5 s for `list` to reach `count` entries and returns a copy.
  template <typename T>
  std::vector<T> WaitFor(std::vector<T>& list, size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return list.size() >= count; });
    return list;
  }

  size_t MessageCount() { return desktop_.messages().size(); }

  test::RecordingDesktop desktop_;
  ReaderPort port_;
  platform::PseudoTerminal terminal_;
  std::string portName_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::int32_t> statuses_;
  std::vector<std::string> messages_;
  // What the pipeline does with a message after it has been recorded.
  std::function<void(const std::string&)> handle_;
  std::unique_ptr<ReaderLink> link_;
};

TEST_F(LinkFixture, OpensReadsFramedMessagesAndClosesOnRequest) {
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1), std::vector<std::int32_t>{0});
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  terminal_.Write("\x02P<UTO\rL898\x03\r\n\x02");
  // The second frame ends in another read: its first part is in the link
  // once the first message is handed over.
  ASSERT_EQ(WaitFor(messages_, 1).size(), 1u);
  terminal_.Write("*\x03");
  EXPECT_EQ(WaitFor(messages_, 2), (std::vector<std::string>{"P<UTO\rL898", "\r\n*"}));

  Link().DisconnectReader();
  EXPECT_EQ(WaitFor(statuses_, 2), (std::vector<std::int32_t>{0, 4}));
  EXPECT_FALSE(port_.IsOpen());
  EXPECT_EQ(MessageCount(), 0u);

  // Connecting again opens the port again.
  Link().ConnectReader();
  EXPECT_EQ(WaitFor(statuses_, 3), (std::vector<std::int32_t>{0, 4, 0}));
  EXPECT_EQ(desktop_.messages(), std::vector<std::string>{});
}

TEST_F(LinkFixture, APortThatCannotBeOpenedIsReportedOnceAndTheLinkIdles) {
  portName_ = "/dev/nonexistent-reader";
  Link().ConnectReader();
  for (int i = 0; i < 200 && !Link().IsIdle(); ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(Link().IsIdle());
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(desktop_.messages(), std::vector<std::string>{"Korvane: Check Control Panel Settings"});
  EXPECT_TRUE(statuses_.empty());
  EXPECT_FALSE(port_.IsOpen());
}

// The reader vanishes: one message, the link goes idle and does not spin.
TEST_F(LinkFixture, AVanishedPortStopsTheLinkWithoutSpinning) {
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1).size(), 1u);
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  terminal_.Close();
  for (int i = 0; i < 400 && !Link().IsIdle(); ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(Link().IsIdle());

  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  std::this_thread::sleep_for(500ms);
  getrusage(RUSAGE_SELF, &after);
  const auto cpuMicros = [](const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1'000'000L + r.ru_utime.tv_usec +
           r.ru_stime.tv_usec;
  };
  // A spinning loop would burn the whole half second.
  EXPECT_LT(cpuMicros(after) - cpuMicros(before), 250'000L);
  EXPECT_EQ(desktop_.messages(),
            std::vector<std::string>{"Korvane: Reading of serial communication has problem."});

  // A new ConnectReader reads the same (dead) port again: reported again.
  Link().ConnectReader();
  for (int i = 0; i < 400 && MessageCount() < 2; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(MessageCount(), 2u);
}

std::string Framed(const std::string& text) {
  return "\x02" + text + "\x03";
}

// Polls `done` up to 10 s.
bool Eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(5ms);
  return done();
}

// A document that fails in the pipeline (memory, a file system) is lost
// alone: the worker lives on, with the rest of its chunk and later reads.
TEST_F(LinkFixture, AFailureInThePipelineCostsOnlyItsOwnMessage) {
  test::RecordingLog log;
  handle_ = [](const std::string& message) {
    if (message == "A") throw std::bad_alloc();
    if (message == "B") {
      throw std::filesystem::filesystem_error("cannot write",
                                              std::make_error_code(std::errc::no_space_on_device));
    }
  };
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1).size(), 1u);
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  terminal_.Write(Framed("A") + Framed("B") + Framed("C"));
  ASSERT_EQ(WaitFor(messages_, 3), (std::vector<std::string>{"A", "B", "C"}));
  terminal_.Write(Framed("D"));
  EXPECT_EQ(WaitFor(messages_, 4), (std::vector<std::string>{"A", "B", "C", "D"}));
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u) << log.text();
  EXPECT_NE(lines[0].find("error: a reader message is lost, its processing failed: std::bad_alloc"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("cannot write"), std::string::npos) << lines[1];
}

// Stopping in order while a document is being delivered: what the reader
// sent meanwhile waits in the port, and is read and delivered before the
// worker ends; a frame never ended is handed back, not delivered.
TEST_F(LinkFixture, DrainingDeliversWhatTheReaderSentDuringADelivery) {
  test::RecordingLog log;
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  handle_ = [opened](const std::string& message) {
    if (message == "A") opened.wait();
  };
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1).size(), 1u);
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  terminal_.Write(Framed("A"));
  ASSERT_EQ(WaitFor(messages_, 1).size(), 1u);  // A is being delivered
  terminal_.Write(Framed("B") + "\r\n" + Framed("C") + "\x02" + "D, never ended");
  auto drained = std::async(std::launch::async, [this] { return Link().Drain(); });
  ASSERT_TRUE(Eventually([&] { return log.text().find("stops once") != std::string::npos; }));
  gate.set_value();

  EXPECT_EQ(drained.get(), u"D, never ended");
  EXPECT_EQ(messages_, (std::vector<std::string>{"A", "B", "\r\nC"}));
  EXPECT_NE(log.text().find("warning: the reader began a message and never ended it (no ETX); it "
                            "is not delivered: D, never ended"),
            std::string::npos)
      << log.text();
}

// A reader that never falls silent cannot hold the end up for ever.
TEST_F(LinkFixture, ADrainEndsEvenWhenTheReaderNeverFallsSilent) {
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1).size(), 1u);
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  std::atomic<bool> ended{false};
  std::thread chatter([&] {
    terminal_.Write("\x02");
    while (!ended) {
      terminal_.Write("x");
      std::this_thread::sleep_for(1ms);
    }
  });
  const std::u16string unfinished = Link().Drain();
  ended = true;
  chatter.join();
  EXPECT_FALSE(unfinished.empty());
  EXPECT_EQ(unfinished.find_first_not_of(u'x'), std::u16string::npos);
}

// The reader comes back on a new device under the old name, whether the old
// one hung up first or is still open: the link closes the old port without
// "COM port is not open", opens the new one ("Ready") and reads it; what
// the old port left of a message never reaches the next one.
TEST_F(LinkFixture, AReaderThatComesBackIsReadThroughItsNewPort) {
  struct Case {
    bool hangUp;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {true, {"Korvane: Reading of serial communication has problem."}},
      {false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hangUp ? "hung up" : "still open");
    test::RecordingLog log;
    platform::PseudoTerminal first;
    std::string error;
    ASSERT_TRUE(first.Open(error)) << error;
    test::PortName name(first.DevicePath());
    ReaderPort port(desktop_);
    std::vector<std::int32_t> statuses;
    std::vector<std::string> messages;
    ReaderLink link(
        port,
        [&](std::u16string_view message) { Record(messages, platform::Utf16ToUtf8(message)); },
        {[&](std::int32_t code, std::int32_t) { Record(statuses, code); },
         [&name] { return name.path(); }});
    const size_t shownBefore = MessageCount();
    link.ConnectReader();
    ASSERT_EQ(WaitFor(statuses, 1), std::vector<std::int32_t>{0});
    ASSERT_TRUE(first.WaitUntilRaw(5s));
    // A message begun in the same read as a whole one: it is in the link
    // once the whole one is handed over.
    first.Write(Framed("A") + "\x02P<UTOBROK");
    ASSERT_EQ(WaitFor(messages, 1).size(), 1u);
    if (c.hangUp) {
      first.Close();
      ASSERT_TRUE(Eventually([&] { return link.IsIdle(); }));
    }

    platform::PseudoTerminal second;
    ASSERT_TRUE(second.Open(error)) << error;
    name.PointTo(second.DevicePath());
    link.ReconnectReader();
    EXPECT_EQ(WaitFor(statuses, 2), (std::vector<std::int32_t>{0, 0}));
    ASSERT_TRUE(second.WaitUntilRaw(5s));
    second.Write(Framed("P<UTOERIKSSON"));
    EXPECT_EQ(WaitFor(messages, 2), (std::vector<std::string>{"A", "P<UTOERIKSSON"}));
    link.Stop();
    const auto shown = desktop_.messages();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(shownBefore), shown.end()),
              c.shown);
    EXPECT_NE(log.text().find("never ended it (no ETX); it is not delivered: P<UTOBROK"),
              std::string::npos)
        << log.text();
  }
}

// A reader that floods the port without an ETX (here three minutes'
// worth at 9600 baud, as fast as the pseudo-terminal takes it): the flood
// never reaches the pipeline, not even its tail, and the frame that follows
// is read as if nothing had happened.
TEST_F(LinkFixture, AFloodWithoutEtxIsDroppedAndTheNextFrameRead) {
  test::RecordingLog log;
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1).size(), 1u);
  ASSERT_TRUE(terminal_.WaitUntilRaw(5s));
  ASSERT_TRUE(terminal_.Write(std::string(200'000, 'A') + Framed("P<UTOERIKSSON")));
  EXPECT_EQ(WaitFor(messages_, 1), std::vector<std::string>{"P<UTOERIKSSON"});
  Link().Stop();
  EXPECT_EQ(messages_, std::vector<std::string>{"P<UTOERIKSSON"});
  EXPECT_NE(log.text().find("without ending its message (no ETX)"), std::string::npos)
      << log.text();
}

// The device of a reader that has just come back may appear a moment after
// the reader: the link tries again without a word, and reports only a
// device that never came.
TEST_F(LinkFixture, AReopenWaitsForADeviceThatIsLateThenReportsOne) {
  test::RecordingLog log;
  test::PortName name(terminal_.DevicePath());
  portName_ = name.path();
  Link().ConnectReader();
  ASSERT_EQ(WaitFor(statuses_, 1), std::vector<std::int32_t>{0});

  name.PointTo("");
  Link().ReconnectReader();
  ASSERT_TRUE(Eventually([&] {
    return log.text().find("cannot be opened yet") != std::string::npos;
  })) << log.text();
  platform::PseudoTerminal late;
  std::string error;
  ASSERT_TRUE(late.Open(error)) << error;
  name.PointTo(late.DevicePath());
  EXPECT_EQ(WaitFor(statuses_, 2), (std::vector<std::int32_t>{0, 0}));
  ASSERT_TRUE(late.WaitUntilRaw(5s));
  late.Write(Framed("B"));
  EXPECT_EQ(WaitFor(messages_, 1), std::vector<std::string>{"B"});
  EXPECT_EQ(desktop_.messages(), std::vector<std::string>{});

  // A device that never comes: reported once the wait is over, and the
  // link idles as after any port that cannot be opened.
  name.PointTo("");
  Link().ReconnectReader();
  ASSERT_TRUE(Eventually([&] { return MessageCount() > 0 && Link().IsIdle(); }));
  EXPECT_EQ(desktop_.messages(), std::vector<std::string>{"Korvane: Check Control Panel Settings"});
  EXPECT_EQ(WaitFor(statuses_, 2), (std::vector<std::int32_t>{0, 0}));
  EXPECT_FALSE(port_.IsOpen());
}

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A device that opens but takes no line settings (not a terminal): the
// handle obtained before the failure is released, not leaked.
TEST(ReaderPort, ADeviceThatRefusesTheLineSettingsIsReleased) {
  test::RecordingDesktop desktop;
  ReaderPort port(desktop);
  const size_t before = OpenDescriptors();
  EXPECT_EQ(
      port.Open(DCB{.BaudRate = 9600, .ByteSize = 7, .Parity = 2, .StopBits = 0}, "/dev/null"), 0);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(port.IsOpen(), 0);
  EXPECT_EQ(port.Close(), 0);  // nothing open: nothing to close
  EXPECT_EQ(desktop.messages(), std::vector<std::string>{"Korvane: Check Control Panel Settings"});
}

}  // namespace
}  // namespace korvane
