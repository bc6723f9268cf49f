// korvane-cli render: one reader message through a template, the options
// file and the formatter component, as a delivery renders it; with
// --workdir, the whole delivery of that read through a program folder.
#include <iostream>
#include <memory>
#include <optional>

#include "delivery/document_delivery.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/common/text.hpp"
#include "recognition/message_recognition.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/delivery_json.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/interrupts.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {
namespace {

constexpr char kUsage[] =
    "usage: korvane-cli render (--template FILE [--cyrname N] [--ucase N] [--charset N] "
    "[--msgexp N] | --workdir DIR [--tab N] [--dry-run] [--type]) [--title TEXT] [FILE]";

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

bool ValidUsage(const Arguments& args) {
  const bool byTemplate = args.values.contains("--template");
  const bool byFolder = args.values.contains("--workdir");
  const bool folderOnly =
      args.values.contains("--tab") || args.Has("--dry-run") || args.Has("--type");
  const bool templateOnly = args.values.contains("--cyrname") || args.values.contains("--ucase") ||
                            args.values.contains("--charset") || args.values.contains("--msgexp");
  if (byTemplate == byFolder || args.positionals.size() > 1) return false;
  return byTemplate ? !folderOnly : !templateOnly;
}

// Makes a window service the one the formatter component asks, for as long
// as it lives.
class SystemForegroundWindow {
 public:
  explicit SystemForegroundWindow(platform::ForegroundWindow& window) {
    platform::SetSystemForegroundWindow(&window);
  }
  ~SystemForegroundWindow() { platform::SetSystemForegroundWindow(nullptr); }
  SystemForegroundWindow(const SystemForegroundWindow&) = delete;
  SystemForegroundWindow& operator=(const SystemForegroundWindow&) = delete;
};

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {"--dry-run", "--type"},
                                     {"--template", "--cyrname", "--ucase", "--charset", "--msgexp",
                                      "--title", "--workdir", "--tab"});
  tSettings settings;
  if (!parsed || !ValidUsage(*parsed) || !ReadOptionFlags(*parsed, settings)) {
    std::cerr << kUsage << '\n';
    return kExitUsage;
  }
  std::optional<long> tabIndex;
  if (parsed->values.contains("--tab")) {
    tabIndex = ParseInteger(parsed->Value("--tab"), 0, INT32_MAX);
    if (!tabIndex) {
      std::cerr << kUsage << '\n';
      return kExitUsage;
    }
  }
  // The window in front, for the formatter's template sections and the
  // key player's window sections: named by --title, else the desktop's.
  const std::unique_ptr<platform::ForegroundWindow> window =
      parsed->values.contains("--title") ? std::make_unique<platform::FixedForegroundWindow>(
                                               platform::Utf8ToUtf16(parsed->Value("--title")))
                                         : platform::OpenForegroundWindow();
  const SystemForegroundWindow systemWindow(*window);

  // The program folder before the input: a wrong folder is told at once,
  // not after a document has been typed in.
  ProgramFolder folder;
  const std::filesystem::path workdir = parsed->Value("--workdir");
  if (parsed->values.contains("--workdir")) {
    auto loaded = LoadProgramFolder(workdir, "render");
    if (!loaded) return kExitFailed;
    folder = std::move(*loaded);
    settings = folder.settings;
    if (tabIndex && *tabIndex >= settings.tablist.Count()) {
      std::cerr << "korvane-cli render: no tab " << *tabIndex << " in " << workdir << '\n';
      return kExitFailed;
    }
    if (tabIndex) settings.SetPendingTab(static_cast<std::int32_t>(*tabIndex));
  }

  std::string error;
  const auto input = ReadInput(parsed->positionals.empty() ? "" : parsed->positionals[0], error);
  std::optional<std::string> templateBytes;
  if (input && parsed->values.contains("--template")) {
    templateBytes = ReadInput(parsed->Value("--template"), error);
  }
  if (!input || (parsed->values.contains("--template") && !templateBytes)) {
    std::cerr << "korvane-cli render: " << error << '\n';
    return kExitFailed;
  }

  std::int32_t kind = kKindNone;
  const RecognizedMessage message =
      RecognizeMessage(platform::AnsiCodePage::Default().Decode(*input), kind);
  const DocumentRecord& document = message.document;
  platform::StreamDesktop desktop(std::cerr);
  Rendering rendering;
  Json deliveries = Json::array();
  bool deliveryFailed = false;  // a file that could not be written
  platform::StopSignal stop;
  std::optional<InterruptWaiter> interrupts;

  if (templateBytes) {
    rendering =
        RenderTemplate(document, kind, settings, platform::Utf8ToUtf16(*templateBytes), desktop);
  } else {
    std::unique_ptr<platform::KeyboardSink> keyboard;
    if (parsed->Has("--type")) {
      interrupts.emplace([&stop] { stop.Request(); });
      keyboard = platform::OpenKeyboard(error, &stop);
      if (!keyboard) {
        std::cerr << "korvane-cli render: " << error << '\n';
        return kExitFailed;
      }
    } else {
      keyboard = std::make_unique<platform::RecordingKeyboard>();
    }
    SettingsRecord record;
    record.Store(settings);
    KeyScriptPlayer player(*keyboard, *window);
    const std::int32_t chosenTab = ChosenTabIndex(settings);
    std::optional<Rendering> chosenRendering;
    IndexSaver indexSaver;
    DeliveryContext context(record, desktop, player, folder.indices, indexSaver, workdir);
    context.writeFiles = !parsed->Has("--dry-run");
    context.typeText = parsed->Has("--type");
    context.onDelivery = [&](const Delivery& d) {
      deliveries.push_back(DeliveryJson(d));
      if (d.mode == "file" && context.writeFiles && !d.written) deliveryFailed = true;
      if (d.tab == chosenTab && !chosenRendering) chosenRendering = d.rendering;
    };
    // A failed read is not delivered by the reader; the chosen tab renders
    // it all the same, as its hot key would.
    DeliverActiveTab(document, kind, context);
    if (message.deliver) DeliverSaveAlwaysTabs(document, kind, context);
    // The output shows the chosen tab's rendering, which its delivery made;
    // a tab that delivered nothing (one that saves always, on a failed read)
    // is rendered for it here.
    rendering = chosenRendering ? *chosenRendering
                                : RenderTemplate(document, kind, settings,
                                                 settings.tablist.Get(chosenTab).data, desktop);
  }

  Json result = {
      {"kind", kind},
      {"defects", message.defects},
      {"deliver", message.deliver},
      {"prefill", platform::Utf16ToUtf8(rendering.prefill)},
      {"text", platform::Utf16ToUtf8(rendering.text)},
  };
  if (!templateBytes) result["deliveries"] = std::move(deliveries);
  if (interrupts && interrupts->Interrupted()) {
    PrintJsonLine(std::cout, result);
    std::cerr << "korvane-cli render: typing interrupted; the keyboard is as it was\n";
    return kExitFailed;
  }

  PrintJsonLine(std::cout, result);
  std::cout.flush();
  // The message box on stderr says which file could not be written.
  return std::cout && !deliveryFailed ? kExitDone : kExitFailed;
}

}  // namespace korvane::cli
