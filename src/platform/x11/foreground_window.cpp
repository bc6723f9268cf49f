#include "platform/common/foreground_window.hpp"

#include <cstdlib>

#include "platform/common/text.hpp"
#include "platform/x11/x11_foreground.hpp"

namespace korvane::platform {

std::optional<std::u16string> ForegroundTitleOverride() {
  const char* title = std::getenv(kForegroundTitleVariable);
  if (title == nullptr) return std::nullopt;
  return Utf8ToUtf16(title);
}

std::vector<std::u16string> ForegroundWindowTitles() {
  if (auto title = ForegroundTitleOverride()) return {*title};
  return X11ForegroundWindowTitles();
}

}  // namespace korvane::platform
