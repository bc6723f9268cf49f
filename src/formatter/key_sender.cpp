/*
 * Passes formatted text to a key-sender program. The text goes onto the system clipboard, then the
 * program chosen by the selected section's ANSI flag is started from the component folder.
 * Failures are logged, never returned.
 */
#include "formatter/key_sender.hpp"

#include <string>

#include "platform/common/clipboard.hpp"
#include "platform/common/log.hpp"
#include "platform/common/program_start.hpp"

namespace korvane::formatter {

void SendToKeySender(const FormatterState& state, std::u16string_view text) {
  if (text.empty()) return;
  std::string error;
  if (!platform::SetSystemClipboardText(text, error))
    platform::Log(platform::LogLevel::kError,
                  "Tavlin: the clipboard did not take the text: " + error);
  const bool ansi =
      state.sectionIndex < state.sections.size() && state.sections[state.sectionIndex].ansi;
  const std::filesystem::path program = state.folder / (ansi ? kAnsiKeySender : kUnicodeKeySender);
  if (!platform::StartProgram(program, state.folder, error))
    platform::Log(platform::LogLevel::kError, "Tavlin: the key sender did not start: " + error);
}

}  // namespace korvane::formatter
