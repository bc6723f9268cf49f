#include "device/message_framing.hpp"

#include "platform/common/ansi_code_page.hpp"

namespace korvane {
namespace {

constexpr char16_t kStx = 0x02;
constexpr char16_t kEtx = 0x03;

void HandOver(std::u16string& message, const MessageHandler& onMessage) {
  onMessage(message);
  message.clear();
}

}  // namespace

void FrameChunk(std::string_view chunk, std::u16string& message, const MessageHandler& onMessage) {
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  int etxSeen = 0;
  for (char byte : chunk) {
    // A 0 byte is line noise: dropped, so it cannot cost the rest of the
    // chunk (a whole document without a status).
    if (byte == '\0') continue;
    const char16_t c = codePage.ToUnit(static_cast<std::uint8_t>(byte));
    if (c == kStx) continue;
    if (c == kEtx) {
      ++etxSeen;
      continue;
    }
    if (etxSeen > 0) {
      HandOver(message, onMessage);
      etxSeen = 0;
    }
    message.push_back(c);
  }
  if (etxSeen > 0) HandOver(message, onMessage);
}

}  // namespace korvane
