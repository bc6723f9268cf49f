#include "device/reader_link.hpp"

#include "device/status_code.hpp"

namespace korvane {

namespace {
constexpr std::uint32_t kChunkSize = 100;  // one port read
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
    if (m_bReaderRun == 0) {
      WaitForRequest(std::chrono::milliseconds(1000));
      continue;
    }
    bool worked = false;
    if (!port_.IsOpen() && m_bReaderConnect == 1) {
      DCB settings;
      {
        std::lock_guard lock(mutex_);
        settings = m_readerDcb;
      }
      if (port_.Open(settings, owner_.portName()) == 1) {
        owner_.pushStatus(kStatusReady, 0);
      } else {
        m_bReaderRun = 0;
      }
      worked = true;
    } else if (m_bReaderConnect == 1) {
      // The read's time-out paces the loop while the link reads.
      std::uint32_t received = 0;
      if (port_.Read(buffer, kChunkSize, received) == 0) {
        m_bReaderRun = 0;
      } else if (received > 0) {
        FrameChunk(std::string_view(buffer, received), message_, onMessage_);
      }
      worked = true;
    }
    if (m_bReaderClose == 1 && port_.Close() == 1) {
      owner_.pushStatus(kStatusPortNotOpen, 0);
      m_bReaderClose = 0;
      worked = true;
    }
    // Nothing to open, read or close: wait for a request instead of
    // spinning.
    if (!worked) WaitForRequest(std::chrono::milliseconds(1000));
  }
}

}  // namespace korvane
