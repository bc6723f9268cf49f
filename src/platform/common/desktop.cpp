#include "platform/common/desktop.hpp"

#include <algorithm>
#include <string>

#include "platform/common/text.hpp"

namespace korvane::platform {

void StreamDesktop::ShowMessage(std::u16string_view text, std::u16string_view caption,
                                MessageIcon /*icon*/) {
  // One line per message, whatever line breaks the text holds.
  std::string line = Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  out_ << line << '\n' << std::flush;
}

}  // namespace korvane::platform
