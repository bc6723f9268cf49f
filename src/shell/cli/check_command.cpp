// korvane-cli check: the document pipeline up to the status it reports.
#include <iostream>

#include "device/message_framing.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "recognition/message_recognition.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/document_json.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

constexpr char kUsage[] = "usage: korvane-cli check [--frames] [--chunk N] [FILE]";
// One port read.
constexpr long kDefaultChunk = 100;

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {"--frames"}, {"--chunk"});
  std::optional<long> chunk = kDefaultChunk;
  if (parsed && parsed->values.contains("--chunk")) {
    chunk = ParseInteger(parsed->Value("--chunk"), 1, 1L << 30);
  }
  if (!parsed || !chunk || parsed->positionals.size() > 1) {
    std::cerr << kUsage << '\n';
    return kExitUsage;
  }

  std::string error;
  const auto input = ReadInput(parsed->positionals.empty() ? "" : parsed->positionals[0], error);
  if (!input) {
    std::cerr << "korvane-cli check: " << error << '\n';
    return kExitFailed;
  }

  std::int32_t kind = kKindNone;
  const auto process = [&kind](std::u16string_view message) {
    const RecognizedMessage recognized = RecognizeMessage(message, kind);
    PrintJsonLine(std::cout, DocumentJson(recognized, kind));
  };

  if (!parsed->Has("--frames")) {
    process(platform::AnsiCodePage::Default().Decode(*input));
  } else {
    std::u16string message;
    const MessageHandler onMessage = process;
    const std::string_view bytes(*input);
    for (size_t at = 0; at < bytes.size(); at += static_cast<size_t>(*chunk)) {
      FrameChunk(bytes.substr(at, static_cast<size_t>(*chunk)), message, onMessage);
    }
  }
  std::cout.flush();
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
