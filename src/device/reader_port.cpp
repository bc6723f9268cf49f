/*
 * Wraps the platform serial port for the document reader behind integer results. Open lays the
 * four DCB fields over the port's current line settings, and a failed close or read goes to the
 * log and a message box. GetReaderPort keeps one instance per process.
 */
#include "device/reader_port.hpp"

#include <utility>

#include "platform/common/log.hpp"

namespace korvane {

void ReaderPort::ShowError(std::u16string_view text) {
  desktop_->ShowMessage(text, u"Korvane", platform::MessageIcon::kError);
}

int ReaderPort::Open(DCB settings, std::string name, Failure failure) {
  if (open_ == 1) return 0;
  std::string error;
  platform::LineSettings line;
  // The lambda runs only after Open and GetLineSettings succeed, so every field except those four
  // keeps the port's current value.
  const bool set = port_->Open(name, error) && port_->GetLineSettings(line, error) && [&] {
    line.baudRate = settings.BaudRate;
    line.byteSize = settings.ByteSize;
    line.parity = static_cast<platform::Parity>(settings.Parity);
    line.stopBits = settings.StopBits;
    return port_->SetLineSettings(line, error);
  }();
  if (!set) {
    // A port obtained before a failed setting is released, not leaked.
    std::string ignored;
    port_->Close(ignored);
    if (failure == Failure::kQuiet) {
      platform::Log(platform::LogLevel::kInfo,
                    "the reader's port " + name + " cannot be opened yet: " + error);
      return 0;
    }
    platform::Log(platform::LogLevel::kError, "the reader's port " + name + ": " + error);
    // The operator needs the reason more than any other: a wrong port name,
    // a reader not plugged in, a user not yet in the device's group.
    desktop_->ShowMessageWithCause(u"Check Control Panel Settings", u"Korvane",
                                   platform::MessageIcon::kError, error);
    return 0;
  }
  dcb_ = settings;
  name_ = std::move(name);
  port_->SetTimeouts({.interval = 3, .multiplier = 3, .constant = 2});
  open_ = 1;
  return 1;
}

int ReaderPort::Close() {
  if (open_ != 1) return 0;
  // Cleared before closing, so a close that fails still counts as closed, and a second Close
  // returns 0.
  open_ = 0;
  std::string error;
  if (!port_->Close(error)) {
    platform::Log(platform::LogLevel::kError, "the reader's port " + name_ + ": " + error);
    ShowError(u"Port Cloeing didn't successed.");
    return 0;
  }
  return 1;
}

int ReaderPort::Read(char* buffer, std::uint32_t requested, std::uint32_t& received) {
  size_t got = 0;
  std::string error;
  received = 0;
  if (!port_->Read(buffer, requested, got, error)) {
    platform::Log(platform::LogLevel::kError, "the reader's port " + name_ + ": " + error);
    ShowError(u"Reading of serial communication has problem.");
    return 0;
  }
  received = static_cast<std::uint32_t>(got);
  // The terminator lands at buffer[got], so the buffer must hold requested + 1 bytes; nothing is
  // written when 0 bytes arrived.
  if (got > 0) buffer[got] = '\0';
  return 1;
}

ReaderPort& GetReaderPort(platform::Desktop& desktop) {
  // Created once; the desktop given on the first call is kept, and later arguments are ignored.
  static ReaderPort port(desktop);
  return port;
}

}  // namespace korvane
