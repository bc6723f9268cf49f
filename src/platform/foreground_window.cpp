/*
 * Lists the foreground window titles, taking a title from an environment variable, converted from
 * UTF-8, ahead of the X11 query.
 */
#include "platform/foreground_window.hpp"

#include <cstdlib>

#include "platform/text.hpp"
#include "platform/x11_foreground.hpp"

namespace korvane::platform {

std::vector<std::u16string> ForegroundWindowTitles() {
  if (const char* title = std::getenv(kForegroundTitleVariable); title != nullptr) {
    return {Utf8ToUtf16(title)};
  }
  return X11ForegroundWindowTitles();
}

}  // namespace korvane::platform
