// The X11 backends of the platform's services.
#include "platform/common/alt_code_keyboard.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/x11/x11_clipboard.hpp"
#include "platform/x11/x11_foreground.hpp"
#include "platform/x11/x11_keyboard.hpp"

namespace korvane::platform {

std::unique_ptr<KeyboardSink> OpenKeyboard(std::string& error, const StopSignal* stop) {
  auto keyboard = OpenX11Keyboard(error, stop);
  if (!keyboard) return nullptr;
  // X11 knows no Alt + numeric-pad codes: the keyboard composes them.
  return std::make_unique<AltCodeKeyboard>(std::move(keyboard));
}

std::unique_ptr<ForegroundWindow> OpenForegroundWindow() {
  return std::make_unique<X11ForegroundWindow>();
}

std::unique_ptr<Clipboard> OpenClipboard(std::string& error) {
  return OpenX11Clipboard(error);
}

}  // namespace korvane::platform
