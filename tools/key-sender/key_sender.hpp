// What the key senders Vordex and Pellum do: type the clipboard's text into
// the window that has the focus, through the key-script player, so brace
// tokens such as "{HOME}+{END}{DEL}" are keys.
#pragma once

#include <string>

namespace korvane::tools {

enum class KeySenderCharacters {
  kUnicode,  // every character as it is
  kAnsi,     // only the ANSI code page's characters; the others become "?"
};

// The text a key sender types for the clipboard's `text`.
std::u16string KeySenderScript(std::u16string_view text, KeySenderCharacters characters);

// The whole program: argc/argv for --help and --version; the exit status
// (0 typed, 1 nothing to type or no desktop, 2 bad usage).
int RunKeySender(int argc, char** argv, const std::string& program, KeySenderCharacters characters);

}  // namespace korvane::tools
