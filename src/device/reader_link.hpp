// The reader link: a worker thread that opens the reader's port when asked,
// reads it in chunks of up to 100 bytes, strips the framing and hands every
// complete message on. The main thread steers it through ConnectReader and
// DisconnectReader, which set three request flags; the worker reads them on
// every pass.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "device/message_framing.hpp"
#include "device/reader_port.hpp"

namespace korvane {

// What the link needs from its owner.
struct ReaderLinkOwner {
  std::function<void(std::int32_t code, std::int32_t delay)> pushStatus;
  // The port name of the settings, copied when the port is opened.
  std::function<std::string()> portName;
};

class ReaderLink {
 public:
  // `onMessage` is called on the worker thread with each complete message.
  // The worker thread is created suspended: it starts with the first
  // ConnectReader.
  ReaderLink(ReaderPort& port, MessageHandler onMessage, ReaderLinkOwner owner);
  ~ReaderLink();
  ReaderLink(const ReaderLink&) = delete;
  ReaderLink& operator=(const ReaderLink&) = delete;

  // 9600 baud, 7 data bits, even parity, one stop bit; then the port is
  // wanted open and read.
  void ConnectReader();
  // The port is to be closed.
  void DisconnectReader();
  // Closes the port and opens it again, as ConnectReader then: for a reader
  // that was unplugged and has come back, whose old port died with it. What
  // the old port left of a message is dropped. The device of a reader that
  // has just come back may not be ready at once, so a failed open is tried
  // again for kReopenSettle before it is reported and the link idles.
  void ReconnectReader();
  static constexpr std::chrono::milliseconds kReopenSettle{3000};
  static constexpr std::chrono::milliseconds kReopenRetry{100};
  // Ends the worker once the message being delivered is done (the original
  // never stops it; a clean exit does). What the reader sent after it stays
  // in the port.
  void Stop();
  // Ends the worker without losing what the reader has sent: the message
  // being delivered and the rest of its chunk are finished, then the port
  // is read until it has been quiet for a whole read (about 0.3 s; at most
  // kDrainLimit, so a reader that never falls silent cannot hold the exit
  // up) and every message completed is delivered. Returns once the worker
  // has ended, with what the reader sent of a message it never ended (no
  // ETX): nothing delivers it, so the caller reports it. Empty when none.
  std::u16string Drain();
  static constexpr std::chrono::milliseconds kDrainLimit{2000};

  // True while the link waits for the next ConnectReader: before the first
  // one, and after a port that could not be opened or read.
  bool IsIdle() const { return m_bReaderRun == 0; }

 private:
  void PollLoop();
  // One pass of the loop; how long the worker may then wait for a request:
  // not at all after a read, kReopenRetry while a reopen settles, a second
  // when there was nothing to open, read or close.
  std::chrono::milliseconds Pass(char* buffer);
  // A failed open or read leaves the link idle until the next request.
  void GoIdle();
  void Reopen();
  // Takes what the reader sent of a message it never ended, and logs it.
  std::u16string TakeUnfinished();
  // Reads what the reader has already sent and delivers the messages it
  // completes.
  void DrainPort(char* buffer);
  // Hands one message to the pipeline. Whatever goes wrong in there is
  // logged and costs that message only: the link goes on with the next.
  void Deliver(std::u16string_view message);
  // Waits up to `timeout` or until a request or Stop arrives.
  void WaitForRequest(std::chrono::milliseconds timeout);
  void Wake();

  ReaderPort& port_;
  MessageHandler onMessage_;
  const MessageHandler deliver_ = [this](std::u16string_view message) { Deliver(message); };
  ReaderLinkOwner owner_;
  // The message under assembly; one may arrive over several chunks. Only
  // the worker touches it.
  MessageBuffer message_;

  // The request block, each flag one byte written whole.
  std::atomic<std::uint8_t> m_bReaderRun{0};
  std::atomic<std::uint8_t> m_bReaderConnect{0};
  std::atomic<std::uint8_t> m_bReaderClose{0};
  std::atomic<std::uint8_t> m_bReaderReconnect{0};
  // Until when a failed open is tried again quietly (worker only).
  std::optional<std::chrono::steady_clock::time_point> settleUntil_;

  std::mutex mutex_;  // the line settings and the wake-up
  std::condition_variable wake_;
  bool requested_ = false;
  DCB m_readerDcb;
  std::atomic<bool> stop_{false};
  std::atomic<bool> drain_{false};
  std::thread m_pSerialThread;
  std::once_flag started_;
};

}  // namespace korvane
