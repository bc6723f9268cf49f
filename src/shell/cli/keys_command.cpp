// korvane-cli keys: a key script through the key-script player, printed as
// the events it would send, or typed for real with --type.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "output/key_script_player.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/foreground_title.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/interrupts.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

// Filled by the parser; an empty `file` means standard input.
struct KeysOptions {
  std::optional<std::string> title;
  bool type = false;
  std::string file;
};

// One recorded event as a JSON object: a virtual key with its extended and up flags, a UTF-16
// unit, the Windows key, or a wait in milliseconds.
Json Describe(const platform::RecordedEvent& event) {
  return std::visit(
      [](const auto& e) -> Json {
        using Event = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<Event, platform::KeyEvent>) {
          return {{"key", e.vk}, {"ext", e.extended}, {"up", e.up}};
        } else if constexpr (std::is_same_v<Event, platform::UnicodeEvent>) {
          // The unit is cast so that it prints as a number, not as a character.
          return {{"unit", static_cast<int>(e.unit)}, {"up", e.up}};
        } else if constexpr (std::is_same_v<Event, platform::WinKeyEvent>) {
          return {{"win", true}, {"up", e.up}};
        } else {
          return {{"wait", e.milliseconds}};
        }
      },
      event);
}

int RunKeys(const KeysOptions& options) {
  std::string error;
  const auto script = ReadInput(options.file, error);
  if (!script) {
    std::cerr << "korvane-cli keys: " << error << '\n';
    return kExitFailed;
  }
  // Chosen before either branch, since the player is given it in the dry run as well as when
  // typing.
  const std::unique_ptr<platform::ForegroundWindow> window = WindowInFront(options.title);

  if (options.type) {
    // The interrupt thread requests this stop, and the keyboard is opened with it, so an interrupt
    // cuts the typing short.
    platform::StopSignal stop;
    // Set up before the keyboard opens, so an interrupt during typing goes through the stop
    // instead of ending the process.
    const InterruptWaiter interrupts([&stop] { stop.Request(); });
    const auto keyboard = platform::OpenKeyboard(error, &stop);
    if (!keyboard) {
      std::cerr << "korvane-cli keys: " << error << '\n';
      return kExitFailed;
    }
    KeyScriptPlayer player(*keyboard, *window);
    // A byte-order mark before the script is dropped, so it is never typed.
    player.m_script = Utf8FileText(*script);
    player.Run();
    // An interrupted run exits 1, even though the keyboard was put back.
    if (interrupts.Interrupted()) {
      std::cerr << "korvane-cli keys: interrupted; the keyboard is as it was\n";
      return kExitFailed;
    }
    return kExitDone;
  }

  // The dry run records each event instead of sending it, then prints them after the script ends,
  // one JSON line each.
  platform::RecordingKeyboard recorder;
  KeyScriptPlayer player(recorder, *window);
  player.m_script = Utf8FileText(*script);
  player.Run();
  for (const platform::RecordedEvent& event : recorder.events) {
    PrintJsonLine(std::cout, Describe(event));
  }
  std::cout.flush();
  // Exit 1 when standard output could not be written.
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace

void AddKeysCommand(CommandLine& line) {
  const auto options = std::make_shared<KeysOptions>();
  CLI::App& command = line.AddCommand(
      "keys", "Plays a key script: prints the key events, or types them with --type.",
      "korvane-cli keys [--title TEXT] [--type] [FILE]", [options] { return RunKeys(*options); });
  AddTitleOption(command, options->title);
  command.add_flag("--type", options->type, "type the script into the focused window");
  command.add_option("FILE", options->file, "the key script (UTF-8); standard input when absent")
      ->type_name("");
}

}  // namespace korvane::cli
