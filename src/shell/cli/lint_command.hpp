// korvane-cli lint: a template checked before it meets a document.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvane::cli {

struct LintOptions {
  // Either a template file ("-" for standard input) ...
  std::optional<std::string> templateFile;
  // ... or a program folder, whose tab `tab` (else the active one) is
  // checked with its file-name template.
  std::optional<std::string> workdir;
  std::optional<long> tab;
};

// Prints one JSON line per finding; 0 when there is none, 1 when there are
// findings or the template cannot be read.
int RunLint(const LintOptions& options);

// Parses the arguments after "lint" and runs it; 2 on bad usage.
int RunLintArguments(const std::vector<std::string>& args);

}  // namespace korvane::cli
