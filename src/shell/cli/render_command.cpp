// korvane-cli render: one reader message through a template, the options
// file and the formatter component, as a delivery renders it; with
// --workdir, the whole delivery of that read through a program folder.
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "delivery/document_delivery.hpp"
#include "platform/common/ansi_code_page.hpp"
#include "platform/common/foreground_window.hpp"
#include "platform/common/recording_keyboard.hpp"
#include "platform/common/stop_signal.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "recognition/message_recognition.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/delivery_json.hpp"
#include "shell/cli/foreground_title.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/interrupts.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {
namespace {

struct RenderOptions {
  std::optional<std::string> templateFile;
  std::optional<std::string> workdir;
  std::optional<std::int32_t> tab;
  std::optional<std::string> title;
  bool dryRun = false;
  bool type = false;
  std::string file;
  tSettings settings;  // --cyrname, --ucase, --charset, --msgexp
};

int RunRender(const RenderOptions& options) {
  // The window in front, for the formatter's template sections and the
  // key player's window sections: named by --title, else the desktop's.
  const std::unique_ptr<platform::ForegroundWindow> window = WindowInFront(options.title);
  const SystemForegroundWindow systemWindow(*window);

  // The program folder before the input: a wrong folder is told at once,
  // not after a document has been typed in.
  ProgramFolder folder;
  tSettings settings = options.settings;
  const std::filesystem::path workdir = platform::PathOfUtf8(options.workdir.value_or(""));
  if (options.workdir) {
    auto loaded = LoadProgramFolder(workdir, "render");
    if (!loaded) return kExitFailed;
    folder = std::move(*loaded);
    settings = folder.settings;
    if (options.tab && *options.tab >= settings.tablist.Count()) {
      std::cerr << "korvane-cli render: no tab " << *options.tab << " in "
                << std::quoted(platform::Utf8OfPath(workdir)) << '\n';
      return kExitFailed;
    }
    if (options.tab) settings.SetPendingTab(*options.tab);
  }

  std::string error;
  const auto input = ReadInput(options.file, error);
  std::optional<std::string> templateBytes;
  if (input && options.templateFile) templateBytes = ReadInput(*options.templateFile, error);
  if (!input || (options.templateFile && !templateBytes)) {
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
    rendering = RenderTemplate(document, kind, settings, Utf8FileText(*templateBytes), desktop);
  } else {
    std::unique_ptr<platform::KeyboardSink> keyboard;
    if (options.type) {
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
    context.writeFiles = !options.dryRun;
    context.typeText = options.type;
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

}  // namespace

void AddRenderCommand(CommandLine& line) {
  const auto options = std::make_shared<RenderOptions>();
  CLI::App* command = &line.AddCommand(
      "render", "Renders a reader message through a template and the formatter component.",
      "korvane-cli render (--template FILE [--cyrname N] [--ucase N] [--charset N] [--msgexp N]\n"
      "                          | --workdir DIR [--tab N] [--dry-run] [--type]) [--title TEXT] "
      "[FILE]",
      [&line, options] {
        if (!options->templateFile && !options->workdir)
          return line.UsageError("render", "--template or --workdir is required");
        return RunRender(*options);
      });
  CLI::Option* templateFile =
      command
          ->add_option("--template", options->templateFile,
                       "the template (UTF-8), with its line breaks as they are")
          ->type_name("FILE");
  CLI::Option* workdir =
      command
          ->add_option("--workdir", options->workdir,
                       "a program folder: its settings, indices and whole delivery")
          ->type_name("DIR")
          ->excludes(templateFile);
  tSettings& settings = options->settings;
  for (const auto& [name, field, help] :
       {std::tuple{"--cyrname", &settings.cyrname,
                   "Cyrillic names: 0 no, 1 Bulgarian only, 2 yes (default 0)"},
        {"--ucase", &settings.ucase,
         "letter case of names: 0 upper, 1 first capital, 2 lower (default 0)"},
        {"--charset", &settings.charset, "0 Unicode, 1 ANSI (default 0)"},
        {"--msgexp", &settings.msgexp, "stop on an expired date: 1 yes, 0 no (default 0)"}}) {
    command->add_option(name, *field, help)->type_name("N")->excludes(workdir);
  }
  command->add_option("--tab", options->tab, "the tab of the program folder (default: the active)")
      ->type_name("N")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""))
      ->excludes(templateFile);
  command->add_flag("--dry-run", options->dryRun, "write no file and advance no index")
      ->excludes(templateFile);
  command->add_flag("--type", options->type, "type the tab's text into the focused window")
      ->excludes(templateFile);
  AddTitleOption(*command, options->title);
  command->add_option("FILE", options->file, "the reader message; standard input when absent")
      ->type_name("");
}

}  // namespace korvane::cli
