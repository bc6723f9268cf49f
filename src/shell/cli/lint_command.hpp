// korvane-cli lint: a template checked before it meets a document.
#pragma once

#include <optional>
#include <string>

namespace korvane::cli {

struct LintOptions {
  // Either a template file ("-" for standard input) ...
  std::optional<std::string> templateFile;
  // ... or a program folder, whose tab `tab` (else the active one) is
  // checked with its file-name template.
  std::optional<std::string> workdir;
  std::optional<int> tab;
};

// Prints one JSON line per finding; 0 when there is none, 1 when there are
// findings or the template cannot be read.
int RunLint(const LintOptions& options);

}  // namespace korvane::cli
