// korvane-cli check: the document pipeline up to the status it reports.
#include <iostream>
#include <memory>
#include <string>

#include "device/message_framing.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "recognition/message_recognition.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/document_json.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

// One port read.
constexpr long kDefaultChunk = 100;

struct CheckOptions {
  bool frames = false;
  long chunk = kDefaultChunk;
  std::string file;
};

int RunCheck(const CheckOptions& options) {
  std::string error;
  const auto input = ReadInput(options.file, error);
  if (!input) {
    std::cerr << "korvane-cli check: " << error << '\n';
    return kExitFailed;
  }

  // Every message of a stream shares this one variable, which RecognizeMessage receives and
  // DocumentJson then reads.
  std::int32_t kind = kKindNone;
  const auto process = [&kind](std::u16string_view message) {
    const RecognizedMessage recognized = RecognizeMessage(message, kind);
    PrintJsonLine(std::cout, DocumentJson(recognized, kind));
  };

  if (!options.frames) {
    // Without --frames, the whole input is one message, decoded from the ANSI code page in one go.
    process(platform::AnsiCodePage::Default().Decode(*input));
  } else {
    MessageBuffer message;
    const MessageHandler onMessage = process;
    const std::string_view bytes(*input);
    // Example: 250 bytes with --chunk 100 arrive as 100, 100 and 50, so a message split across
    // reads is joined in the MessageBuffer that persists between calls.
    for (size_t at = 0; at < bytes.size(); at += static_cast<size_t>(options.chunk)) {
      FrameChunk(bytes.substr(at, static_cast<size_t>(options.chunk)), message, onMessage);
    }
  }
  std::cout.flush();
  // A failed write to standard output, such as a closed pipe, turns into the failed exit status.
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace

void AddCheckCommand(CommandLine& line) {
  // Shared with the run callback so the options CLI11 fills outlive this function.
  const auto options = std::make_shared<CheckOptions>();
  CLI::App& command = line.AddCommand(
      "check", "Runs the document pipeline on a reader message, up to its status.",
      "korvane-cli check [--frames] [--chunk N] [FILE]", [options] { return RunCheck(*options); });
  command.add_flag("--frames", options->frames,
                   "the input is the reader's byte stream (STX, text, ETX, ...)");
  command.add_option("--chunk", options->chunk, "bytes per port read with --frames")
      ->type_name("N")
      ->check(CLI::Range(1L, 1L << 30).description(""))
      ->capture_default_str();
  command.add_option("FILE", options->file, "the input; standard input when absent or -")
      ->type_name("");
}

}  // namespace korvane::cli
