// korvane-cli lint: one JSON line per finding in a template, and in the
// file-name template of a tab that writes files.
#include "shell/cli/lint_command.hpp"

#include <filesystem>
#include <iostream>

#include "config/settings_file.hpp"
#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"
#include "shell/cli/arguments.hpp"
#include "shell/cli/commands.hpp"
#include "shell/cli/input.hpp"
#include "shell/cli/json_line.hpp"
#include "shell/cli/program_folder.hpp"

namespace korvane::cli {
namespace {

constexpr char kUsage[] = "usage: korvane-cli lint (--template FILE | --workdir DIR [--tab N])";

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
  const std::filesystem::path folder = *options.workdir;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::cerr << "korvane-cli lint: the folder " << folder << " does not exist\n";
    return std::nullopt;
  }
  if (!std::filesystem::exists(folder / kSettingsFileName, error)) {
    std::cerr << "korvane-cli lint: warning: no " << kSettingsFileName << " in " << folder
              << "; the default settings are in use\n";
  }
  const tSettings settings = LoadProgramFolder(folder).settings;
  const long index = options.tab.value_or(settings.tablist.activetab());
  if (index < 0 || index >= settings.tablist.Count()) {
    std::cerr << "korvane-cli lint: no tab " << index << " in " << folder << '\n';
    return std::nullopt;
  }
  const Tab tab = settings.tablist.Get(static_cast<int>(index));
  const bool writesFiles = tab.savefile == kSaveToFile || tab.savefile == kSaveAlways;
  return lint::LintTab(
      tab.data, writesFiles ? std::optional<std::u16string_view>(tab.filename) : std::nullopt);
}

}  // namespace

int RunLint(const LintOptions& options) {
  std::optional<std::vector<lint::Finding>> findings;
  if (options.templateFile) {
    std::string error;
    const auto bytes = ReadInput(*options.templateFile, error);
    if (!bytes) {
      std::cerr << "korvane-cli lint: " << error << '\n';
      return kExitFailed;
    }
    findings = lint::LintTemplate(platform::Utf8ToUtf16(*bytes));
  } else {
    findings = LintProgramFolder(options);
    if (!findings) return kExitFailed;
  }
  for (const lint::Finding& finding : *findings)
    PrintJsonLine(std::cout, FindingJson(finding));
  std::cout.flush();
  return findings->empty() && std::cout ? kExitDone : kExitFailed;
}

int RunLintArguments(const std::vector<std::string>& args) {
  const auto parsed = ParseArguments(args, {}, {"--template", "--workdir", "--tab"});
  LintOptions options;
  if (parsed) {
    if (parsed->values.contains("--template")) options.templateFile = parsed->Value("--template");
    if (parsed->values.contains("--workdir")) options.workdir = parsed->Value("--workdir");
    if (parsed->values.contains("--tab"))
      options.tab = ParseInteger(parsed->Value("--tab"), 0, INT32_MAX);
  }
  const bool valid = parsed && parsed->positionals.empty() &&
                     options.templateFile.has_value() != options.workdir.has_value() &&
                     (!parsed->values.contains("--tab") || (options.workdir && options.tab));
  if (!valid) {
    std::cerr << kUsage << '\n';
    return kExitUsage;
  }
  return RunLint(options);
}

}  // namespace korvane::cli
