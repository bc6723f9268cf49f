// korvane-cli lint: one JSON line per finding in a template, and in the
// file-name template of a tab that writes files.
#include "shell/cli/lint_command.hpp"

#include <iostream>
#include <limits>
#include <memory>

#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"
#include "platform/common/utf8_paths.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {
namespace {

// A file-name finding gets "file name: " before its problem, which tells it apart from a template
// finding at the same line and column; "suggestion" appears only when there is one.
Json FindingJson(const lint::Finding& finding) {
  using platform::Utf16ToUtf8;
  const std::string where = finding.source == lint::FindingSource::kFileName ? "file name: " : "";
  Json json = {{"line", finding.line},
               {"column", finding.column},
               {"text", Utf16ToUtf8(finding.text)},
               {"problem", where + Utf16ToUtf8(finding.problemText)}};
  if (!finding.suggestion.empty()) json["suggestion"] = Utf16ToUtf8(finding.suggestion);
  return json;
}

// The findings of the tab of a program folder; nullopt when the folder or
// the tab is missing (said on stderr).
std::optional<std::vector<lint::Finding>> LintProgramFolder(const LintOptions& options) {
  const std::optional<ProgramFolder> folder =
      LoadProgramFolder(platform::PathOfUtf8(*options.workdir), "lint");
  if (!folder) return std::nullopt;
  const TabList& tabs = folder->settings.tablist;
  // Without --tab the active tab is checked; the parser already refuses a negative --tab, but the
  // active index can still lie outside the list, hence the range check.
  const long index = options.tab.value_or(tabs.activetab());
  // Example: with 3 tabs, index 3 prints "no tab 3 in DIR" and the lint exits 1.
  if (index < 0 || index >= tabs.Count()) {
    std::cerr << "korvane-cli lint: no tab " << index << " in " << *options.workdir << '\n';
    return std::nullopt;
  }
  const Tab tab = tabs.Get(static_cast<int>(index));
  // Only a tab that saves to a file or always saves has its file-name template linted; any other
  // tab passes nullopt.
  const bool writesFiles = tab.savefile == kSaveToFile || tab.savefile == kSaveAlways;
  return lint::LintTab(
      tab.data, writesFiles ? std::optional<std::u16string_view>(tab.filename) : std::nullopt);
}

}  // namespace

int RunLint(const LintOptions& options) {
  std::optional<std::vector<lint::Finding>> findings;
  // With --template, the file or standard input is linted alone, with no program folder.
  if (options.templateFile) {
    std::string error;
    const auto bytes = ReadInput(*options.templateFile, error);
    if (!bytes) {
      std::cerr << "korvane-cli lint: " << error << '\n';
      return kExitFailed;
    }
    findings = lint::LintTemplate(Utf8FileText(*bytes));
  } else {
    findings = LintProgramFolder(options);
    if (!findings) return kExitFailed;
  }
  for (const lint::Finding& finding : *findings)
    PrintJsonLine(std::cout, FindingJson(finding));
  std::cout.flush();
  // Any finding gives exit 1, as a read failure does; exit 0 needs no finding and a successful
  // write.
  return findings->empty() && std::cout ? kExitDone : kExitFailed;
}

void AddLintCommand(CommandLine& line) {
  const auto options = std::make_shared<LintOptions>();
  CLI::App& command = line.AddCommand(
      "lint",
      "Checks a template before it meets a document: one JSON line per finding; exit 1 when "
      "something was found.",
      "korvane-cli lint (--template FILE | --workdir DIR [--tab N])", [&line, options] {
        // Neither option is marked required, so the callback demands one of them, as a usage error
        // with exit 2.
        if (!options->templateFile && !options->workdir)
          return line.UsageError("lint", "--template or --workdir is required");
        return RunLint(*options);
      });
  CLI::Option* templateFile = command
                                  .add_option("--template", options->templateFile,
                                              "the template (UTF-8); standard input for -")
                                  ->type_name("FILE");
  // The two sources exclude each other, so the parser refuses them together.
  CLI::Option* workdir =
      command
          .add_option("--workdir", options->workdir,
                      "a program folder: a tab's template, and its file name when it writes files")
          ->type_name("DIR")
          ->excludes(templateFile);
  // --tab makes sense only with a folder, and the range keeps it non-negative; the empty
  // description keeps the range text out of the help.
  command.add_option("--tab", options->tab, "the tab of the program folder (default: the active)")
      ->type_name("N")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""))
      ->needs(workdir);
}

}  // namespace korvane::cli
