#include "device/message_framing.hpp"

#include "platform/common/ansi_code_page.hpp"
#include "platform/common/log.hpp"

namespace korvane {
namespace {

constexpr char16_t kStx = 0x02;
constexpr char16_t kEtx = 0x03;

// The end of a message: a whole one goes to the pipeline, an overrun one
// is dropped.
void EndMessage(MessageBuffer& message, const MessageHandler& onMessage) {
  if (!message.overrun) onMessage(message.text);
  message.text.clear();
  message.overrun = false;
}

void Overrun(MessageBuffer& message) {
  platform::Log(platform::LogLevel::kWarning,
                "the reader sent more than " + std::to_string(kMaxMessageLength) +
                    " characters without ending its message (no ETX); the message is dropped "
                    "up to its end or the start of the next one");
  message.text.clear();
  message.overrun = true;
}

}  // namespace

void FrameChunk(std::string_view chunk, MessageBuffer& message, const MessageHandler& onMessage) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  int etxSeen = 0;
  for (char byte : chunk) {
    // A 0 byte is line noise: dropped, so it cannot cost the rest of the
    // chunk (a whole document without a status).
    if (byte == '\0') continue;
    const char16_t c = codePage.ToUnit(static_cast<std::uint8_t>(byte));
    if (c == kStx) {
      // Ignored within a message; after an overrun it begins the next one.
      if (message.overrun && etxSeen == 0) message.overrun = false;
      continue;
    }
    if (c == kEtx) {
      ++etxSeen;
      continue;
    }
    if (etxSeen > 0) {
      EndMessage(message, onMessage);
      etxSeen = 0;
    }
    if (message.overrun) continue;
    if (message.text.size() == kMaxMessageLength) {
      Overrun(message);
      continue;
    }
    message.text.push_back(c);
  }
  if (etxSeen > 0) EndMessage(message, onMessage);
}

}  // namespace korvane
