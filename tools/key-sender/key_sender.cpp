/*
 * Types the clipboard's text into the window that has the focus. RunKeySender sets up the command
 * line and hands the work to TypeClipboard. TypeClipboard reads the text, opens the keyboard with
 * a stop signal that an interrupt can raise, and plays the text as a key script in the foreground
 * window. KeySenderScript decides which characters reach the player: in ANSI mode the text is
 * first passed through the default ANSI code page.
 */
#include "key-sender/key_sender.hpp"

#include <iostream>

#include "output/key_script_player.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/clipboard.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/interrupts.hpp"
#include "platform/common/keyboard_sink.hpp"
#include "platform/common/stop_signal.hpp"
#include "shell/cli/command_line.hpp"

namespace korvane::tools {

std::u16string KeySenderScript(std::u16string_view text, KeySenderCharacters characters) {
  if (characters == KeySenderCharacters::kUnicode) return std::u16string(text);
  const platform::AnsiCodePage& codePage = platform::AnsiCodePage::Default();
  // Encode puts '?' in place of each character the code page lacks, and Decode turns the bytes
  // back into UTF-16, so the player only sees characters the code page can hold.
  return codePage.Decode(codePage.Encode(text, '?'));
}

namespace {

int TypeClipboard(const std::string& program, KeySenderCharacters characters) {
  std::string error;
  const auto clipboard = platform::OpenClipboard(error);
  std::optional<std::u16string> text;
  // If the clipboard cannot be opened, `text` stays empty and `error` holds the reason from
  // OpenClipboard, so both failures print the same message.
  if (clipboard != nullptr) text = clipboard->Text(error);
  if (!text) {
    std::cerr << program << ": nothing to type: " << error << '\n';
    return cli::kExitFailed;
  }
  platform::StopSignal stop;
  // An interrupt ends the typing with the keyboard put back as it was.
  const auto interrupts = platform::WatchInterrupts([&stop] { stop.Request(); });
  const auto keyboard = platform::OpenKeyboard(error, &stop);
  if (keyboard == nullptr) {
    std::cerr << program << ": " << error << '\n';
    return cli::kExitFailed;
  }
  const auto window = platform::OpenForegroundWindow();
  KeyScriptPlayer player(*keyboard, *window);
  player.m_script = KeySenderScript(*text, characters);
  player.Run();
  // If no watcher could be set up, `interrupts` is null and the run always counts as done.
  if (interrupts && interrupts->Interrupted()) {
    std::cerr << program << ": interrupted; the keyboard is as it was\n";
    return cli::kExitFailed;
  }
  return cli::kExitDone;
}

}  // namespace

int RunKeySender(int argc, char** argv, const std::string& program,
                 KeySenderCharacters characters) {
  // The extra sentence is added to the help text only in ANSI mode.
  const std::string what = characters == KeySenderCharacters::kAnsi
                               ? " Characters outside the ANSI code page (Windows-1251) are "
                                 "typed as \"?\"."
                               : "";
  cli::CommandLine line(program,
                        "Types the text of the clipboard into the window that has the focus, "
                        "reading brace tokens such as {TAB} or {HOME}+{END}{DEL} as keys." +
                            what,
                        program);
  line.SetRun([&] { return TypeClipboard(program, characters); });
  return line.Run(argc, argv);
}

}  // namespace korvane::tools
