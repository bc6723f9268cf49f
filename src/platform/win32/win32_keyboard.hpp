// The desktop's keyboard on Windows: virtual keys and UTF-16 units through
// SendInput, the Windows-logo key through keybd_event.
#pragma once

#include <memory>

#include "platform/common/keyboard_sink.hpp"

namespace korvane::platform {

std::unique_ptr<KeyboardSink> OpenWin32Keyboard(const StopSignal* stop);

}  // namespace korvane::platform
