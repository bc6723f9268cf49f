// The X11 backends of the platform's services.
#include <cstdlib>

#include "platform/common/alt_code_keyboard.hpp"
#include "platform/common/beep.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/hot_keys.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/log.hpp"
#include "platform/common/top_level_windows.hpp"
#include "platform/common/virtual_keys.hpp"
#include "platform/posix/tone_outputs.hpp"
#include "platform/x11/virtual_key_symbols.hpp"
#include "platform/x11/x11_bell.hpp"
#include "platform/x11/x11_clipboard.hpp"
#include "platform/x11/x11_foreground.hpp"
#include "platform/x11/x11_hot_keys.hpp"
#include "platform/x11/x11_keyboard.hpp"
#include "platform/x11/x11_top_level_windows.hpp"

namespace korvane::platform {

// Null when OpenX11Keyboard fails, with its reason already in error; otherwise the XTest keyboard,
// wrapped.
std::unique_ptr<KeyboardSink> OpenKeyboard(std::string& error, const StopSignal* stop) {
  auto keyboard = OpenX11Keyboard(error, stop);
  if (!keyboard) return nullptr;
  // X11 knows no Alt + numeric-pad codes: the keyboard composes them.
  return std::make_unique<AltCodeKeyboard>(std::move(keyboard));
}

std::unique_ptr<ForegroundWindow> OpenForegroundWindow() {
  return std::make_unique<X11ForegroundWindow>();
}

std::unique_ptr<TopLevelWindows> OpenTopLevelWindows() {
  return std::make_unique<X11TopLevelWindows>();
}

// Hands the handler and the error out-parameter straight to the X11 implementation.
std::unique_ptr<HotKeys> OpenHotKeys(HotKeys::PressedHandler onPressed, std::string& error) {
  return OpenX11HotKeys(std::move(onPressed), error);
}

// Toolkits on X11 report keys by their keysyms.
ControlKey ControlKeyOfNativeKey(std::uint32_t nativeKey) {
  // Example: a Qt key event's native key on X11 is the keysym, so it maps through the same table
  // the keyboard uses.
  return ControlKeyOfKeysym(nativeKey);
}

ToneOutputOptions ToneOutputOptionsFromEnvironment() {
  ToneOutputOptions options;
  // An unset DISPLAY leaves options.display at its default; the other fields keep their defaults
  // here.
  if (const char* display = std::getenv("DISPLAY"); display != nullptr) options.display = display;
  return options;
}

std::unique_ptr<ToneOutput> OpenToneOutput(const ToneOutputOptions& options) {
  std::string speakerWhy, bellWhy;
  // Each tone output is tried in turn: PC speaker, then X11 bell, then terminal bell. A failed
  // attempt leaves its reason in speakerWhy or bellWhy.
  std::unique_ptr<ToneOutput> output = OpenPcSpeaker(options.devInput, speakerWhy);
  if (!output) output = OpenX11Bell(options.display, bellWhy);
  if (!output) output = OpenTerminalBell(options.terminal);
  // Example: speaker fails and the bell opens, so the line reads "beeps sound on <bell name>;
  // <speaker reason>". If the terminal bell also fails, the line says nowhere and null is
  // returned.
  std::string line = output ? "beeps sound on " + output->Name() : "beeps sound nowhere";
  if (!speakerWhy.empty()) line += "; " + speakerWhy;
  if (!bellWhy.empty()) line += "; " + bellWhy;
  Log(LogLevel::kInfo, line);
  return output;
}

std::unique_ptr<Clipboard> OpenClipboard(std::string& error) {
  return OpenX11Clipboard(error);
}

}  // namespace korvane::platform
