/*
 * Gives the desktop's message calls a default for causes and a stream form for the command line.
 * StreamDesktop sends both of its calls through one formatter, so every message keeps the same
 * single-line shape.
 */
#include "platform/common/desktop.hpp"

#include <algorithm>
#include <string>

#include "platform/common/text.hpp"

namespace korvane::platform {

// The default ignores the cause, so a desktop that overrides only ShowMessage still shows every
// message.
void Desktop::ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                                   MessageIcon icon, std::string_view /*cause*/) {
  ShowMessage(text, caption, icon);
}

void StreamDesktop::ShowMessage(std::u16string_view text, std::u16string_view caption,
                                MessageIcon icon) {
  // An empty cause keeps the formatting in one place and leaves out the parentheses.
  ShowMessageWithCause(text, caption, icon, {});
}

void StreamDesktop::ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                                         MessageIcon /*icon*/, std::string_view cause) {
  // One line per message, whatever line breaks the text holds.
  std::string line = Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text);
  // A cause is added only when there is one, so plain messages end after the text.
  if (!cause.empty()) line += " (" + std::string(cause) + ")";
  // Replacing line breaks keeps a multi-line caption, text or cause on a single output line.
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  // Flushing makes each message appear at once, even when the stream is buffered.
  out_ << line << '\n' << std::flush;
}

}  // namespace korvane::platform
