// Framing of the reader's byte stream: messages travel between STX (0x02)
// and ETX (0x03) and may arrive over several chunks.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// Called with each complete message; the text is valid for the call only
// (the buffer it is assembled in is emptied after the call returns).
using MessageHandler = std::function<void(std::u16string_view message)>;

// Appends one chunk to `message`, handing every completed message to
// `onMessage`. The chunk is text in the ANSI code page; a 0 byte in it is
// dropped. STX is dropped wherever it stands; a message is complete once its
// ETX has been seen and either another character or the end of the chunk
// follows, so bytes after an ETX open the next message.
void FrameChunk(std::string_view chunk, std::u16string& message, const MessageHandler& onMessage);

}  // namespace korvane
