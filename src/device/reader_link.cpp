#include "device/reader_link.hpp"

#include <utility>
#include <vector>

#include "device/status_code.hpp"
#include "platform/common/log.hpp"
#include "platform/common/text.hpp"

namespace korvane {

namespace {

constexpr std::uint32_t kChunkSize = 100;  // one port read
// An idle link looks for requests once a second.
constexpr std::chrono::milliseconds kIdlePause{1000};

// A reader's text on one log line: its line breaks written out.
std::string OnOneLine(std::u16string_view text) {
  std::u16string line(text);
  platform::ReplaceAll(line, u"\r", u"\\r");
  platform::ReplaceAll(line, u"\n", u"\\n");
  return platform::Utf16ToUtf8(line);
}

// Runs `work`; whatever it throws goes no further than the log, as `what`.
template <typename Work>
void Contained(std::string_view what, Work&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    platform::Log(platform::LogLevel::kError, std::string(what) + ": " + error.what());
  } catch (...) {
    platform::Log(platform::LogLevel::kError, what);
  }
}

}  // namespace

ReaderLink::ReaderLink(ReaderPort& port, MessageHandler onMessage, ReaderLinkOwner owner)
    : port_(port), onMessage_(std::move(onMessage)), owner_(std::move(owner)) {}

ReaderLink::~ReaderLink() {
  Stop();
}

void ReaderLink::ConnectReader() {
  {
    std::lock_guard lock(mutex_);
    m_readerDcb = DCB{.BaudRate = 9600, .ByteSize = 7, .Parity = 2, .StopBits = 0};
  }
  m_bReaderConnect = 1;
  m_bReaderClose = 0;
  m_bReaderRun = 1;  // last: the worker acts once it sees this
  std::call_once(started_, [this] { m_pSerialThread = std::thread([this] { PollLoop(); }); });
  Wake();
}

void ReaderLink::DisconnectReader() {
  m_bReaderClose = 1;
  m_bReaderConnect = 0;
  Wake();
}

void ReaderLink::ReconnectReader() {
  m_bReaderReconnect = 1;  // first: the worker takes it with the run flag
  ConnectReader();
}

void ReaderLink::Stop() {
  stop_ = true;
  Wake();
  if (m_pSerialThread.joinable()) m_pSerialThread.join();
}

void ReaderLink::Wake() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_all();
}

void ReaderLink::WaitForRequest(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, timeout, [this] { return requested_ || stop_; });
  requested_ = false;
}

void ReaderLink::PollLoop() {
  char buffer[kChunkSize + 1];
  while (!stop_) {
    // Nothing may end the worker: the link would be deaf until restarted.
    auto pause = kIdlePause;
    Contained("the reader link recovers from a failure", [&] { pause = Pass(buffer); });
    // Idle, or nothing to open, read or close: wait for a request instead
    // of spinning.
    if (pause > std::chrono::milliseconds::zero()) WaitForRequest(pause);
  }
  if (drain_) Contained("the reader link could not finish reading", [&] { DrainPort(buffer); });
}

std::chrono::milliseconds ReaderLink::Pass(char* buffer) {
  if (m_bReaderRun == 0) return kIdlePause;
  if (m_bReaderReconnect.exchange(0) == 1) Reopen();
  if (m_bReaderConnect == 0) settleUntil_.reset();
  auto pause = kIdlePause;
  if (!port_.IsOpen() && m_bReaderConnect == 1) {
    DCB settings;
    {
      std::lock_guard lock(mutex_);
      settings = m_readerDcb;
    }
    const bool settling = settleUntil_ && std::chrono::steady_clock::now() < *settleUntil_;
    const auto failure = settling ? ReaderPort::Failure::kQuiet : ReaderPort::Failure::kReport;
    if (port_.Open(settings, owner_.portName(), failure) == 1) {
      owner_.pushStatus(kStatusReady, 0);
      settleUntil_.reset();
      pause = std::chrono::milliseconds::zero();
    } else if (settling) {
      pause = kReopenRetry;
    } else {
      GoIdle();
      settleUntil_.reset();
      pause = std::chrono::milliseconds::zero();
    }
  } else if (m_bReaderConnect == 1) {
    // The read's time-out paces the loop while the link reads.
    std::uint32_t received = 0;
    if (port_.Read(buffer, kChunkSize, received) == 0) {
      GoIdle();
    } else if (received > 0) {
      FrameChunk(std::string_view(buffer, received), message_, deliver_);
    }
    pause = std::chrono::milliseconds::zero();
  }
  if (m_bReaderClose == 1 && port_.Close() == 1) {
    owner_.pushStatus(kStatusPortNotOpen, 0);
    m_bReaderClose = 0;
    pause = std::chrono::milliseconds::zero();
  }
  return pause;
}

// A reconnect that came in meanwhile (the reader is back) is not lost:
// the run flag it set stays.
void ReaderLink::GoIdle() {
  m_bReaderRun = 0;
  if (m_bReaderReconnect == 1) m_bReaderRun = 1;
}

// The old port is closed without a status: it is opened again at once, and
// its opening says "Ready". A close that fails has been reported, and the
// port counts as closed all the same.
void ReaderLink::Reopen() {
  platform::Log(platform::LogLevel::kInfo, "the reader has come back: its port is opened again");
  TakeUnfinished();
  port_.Close();
  settleUntil_ = std::chrono::steady_clock::now() + kReopenSettle;
}

void ReaderLink::DrainPort(char* buffer) {
  if (m_bReaderRun == 0 || m_bReaderConnect == 0 || !port_.IsOpen()) return;
  // Everything is read first and delivered afterwards: what the reader
  // sends while the deliveries run is new, and stays unread.
  std::vector<std::u16string> completed;
  const MessageHandler keep = [&completed](std::u16string_view message) {
    completed.emplace_back(message);
  };
  const auto giveUp = std::chrono::steady_clock::now() + kDrainLimit;
  while (std::chrono::steady_clock::now() < giveUp) {
    std::uint32_t received = 0;
    if (port_.Read(buffer, kChunkSize, received) == 0) {
      m_bReaderRun = 0;
      break;
    }
    if (received == 0) break;  // quiet for a whole read
    FrameChunk(std::string_view(buffer, received), message_, keep);
  }
  for (const std::u16string& message : completed)
    Deliver(message);
}

void ReaderLink::Deliver(std::u16string_view message) {
  Contained("a reader message is lost, its processing failed", [&] { onMessage_(message); });
}

std::u16string ReaderLink::Drain() {
  drain_ = true;
  stop_ = true;
  if (m_bReaderRun == 1 && m_bReaderConnect == 1) {
    platform::Log(platform::LogLevel::kInfo,
                  "the reader link stops once what the reader has sent is delivered");
  }
  Stop();
  return TakeUnfinished();
}

std::u16string ReaderLink::TakeUnfinished() {
  // Line ends that follow a frame's ETX start no message worth a word.
  const bool unfinished = message_.text.find_first_not_of(u"\r\n\t ") != std::u16string::npos;
  message_.overrun = false;
  std::u16string taken = std::exchange(message_.text, u"");
  if (!unfinished) return u"";
  platform::Log(platform::LogLevel::kWarning,
                "the reader began a message and never ended it (no ETX); it is not delivered: " +
                    OnOneLine(taken));
  return taken;
}

}  // namespace korvane
