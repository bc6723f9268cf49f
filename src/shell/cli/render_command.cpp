// korvane-cli render: one reader message through a template, the options
// file and the formatter component, as a delivery renders it.
#include <stdlib.h>

#include <iostream>

#include "output/formatter_binding.hpp"
#include "platform/ansi_code_page.hpp"
#include "platform/foreground_window.hpp"
#include "platform/text.hpp"
#include "recognition/message_recognition.hpp"
#include "recognition/template_prefill.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/json_line.hpp"

namespace korvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: korvane-cli render --template FILE [--cyrname N] [--ucase N] [--charset N] "
    "[--msgexp N] [--title TEXT] [FILE]";

// Reads the option flags into the settings; false on a bad number.
bool ReadOptionFlags(const Arguments& args, tSettings& settings) {
  const std::pair<const char*, std::int32_t*> flags[] = {
      {"--cyrname", &settings.cyrname},
      {"--ucase", &settings.ucase},
      {"--charset", &settings.charset},
      {"--msgexp", &settings.msgexp},
  };
  for (const auto& [flag, field] : flags) {
    if (!args.values.contains(flag)) continue;
    const auto value = ParseInteger(args.Value(flag), INT32_MIN, INT32_MAX);
    if (!value) return false;
    *field = static_cast<std::int32_t>(*value);
  }
  return true;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(
      args, {}, {"--template", "--cyrname", "--ucase", "--charset", "--msgexp", "--title"});
  tSettings settings;
  if (!parsed || !parsed->values.contains("--template") || parsed->positionals.size() > 1 ||
      !ReadOptionFlags(*parsed, settings)) {
    std::cerr << kUsage << '\n';
    return kExitUsage;
  }
  if (parsed->values.contains("--title")) {
    setenv(platform::kForegroundTitleVariable, parsed->Value("--title").c_str(), 1);
  }

  std::string error;
  const auto templateBytes = ReadInput(parsed->Value("--template"), error);
  const auto input =
      templateBytes ? ReadInput(parsed->positionals.empty() ? "" : parsed->positionals[0], error)
                    : std::nullopt;
  if (!templateBytes || !input) {
    std::cerr << "korvane-cli render: " << error << '\n';
    return kExitFailed;
  }

  std::int32_t kind = kKindNone;
  const RecognizedMessage message =
      RecognizeMessage(platform::AnsiCodePage::Default().Decode(*input), kind);
  const DocumentRecord& document = message.document;
  const std::u16string prefill = FillTemplate(document, platform::Utf8ToUtf16(*templateBytes), kind,
                                              settings.cyrname, settings.ucase);
  platform::StreamDesktop desktop(std::cerr);
  const std::u16string text =
      RunFormatter(settings, prefill, {document.line1, document.line2, document.line3}, desktop);

  PrintJsonLine(std::cout, Json{
                               {"kind", kind},
                               {"defects", message.defects},
                               {"deliver", message.deliver},
                               {"prefill", platform::Utf16ToUtf8(prefill)},
                               {"text", platform::Utf16ToUtf8(text)},
                           });
  std::cout.flush();
  return std::cout ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
