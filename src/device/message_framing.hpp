// Framing of the reader's byte stream: messages travel between STX (0x02)
// and ETX (0x03) and may arrive over several chunks.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// The longest message the link assembles, far beyond any document's zone or
// card track. A reader that sends on without an ETX (a fault, line noise)
// cannot grow the buffer past it.
inline constexpr size_t kMaxMessageLength = 16 * 1024;

// The message under assembly, kept between chunks.
struct MessageBuffer {
  std::u16string text;
  // The message outgrew kMaxMessageLength: what it held is gone, and the
  // rest of it is dropped up to its ETX, or up to an STX that begins the
  // next one. It is never handed over, not even in part.
  bool overrun = false;
};

// Called with each complete message; the text is valid for the call only
// (the buffer it is assembled in is emptied after the call returns).
using MessageHandler = std::function<void(std::u16string_view message)>;

// Appends one chunk to `message`, handing every completed message to
// `onMessage`. The chunk is text in the ANSI code page; a 0 byte in it is
// dropped. STX is dropped wherever it stands; a message is complete once its
// ETX has been seen and either another character or the end of the chunk
// follows, so bytes after an ETX open the next message. A message that
// outgrows kMaxMessageLength is dropped (see MessageBuffer), and logged.
void FrameChunk(std::string_view chunk, MessageBuffer& message, const MessageHandler& onMessage);

}  // namespace korvane
