// The template checker on any template and file-name template. Each finding
// must point into the text it was found in, at the text it quotes, and the
// findings of one text come in text order.
//
// Input: NUL-separated fields in UTF-8: the template, then the file-name
// template (a tab that writes no file when the field is missing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_input.hpp"
#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"

using namespace korvane;
using lint::Finding;
using lint::FindingSource;

namespace {

void CheckFinding(const Finding& finding, std::u16string_view text) {
  if (finding.line < 1 || finding.column < 1) std::abort();
  if (finding.offset > text.size() || finding.length > text.size() - finding.offset) std::abort();
  if (text.substr(finding.offset, finding.length) != finding.text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);
  const auto fields = fuzz::SplitFields(input, 2);
  const std::u16string templateText = platform::Utf8ToUtf16(fields[0]);
  std::optional<std::u16string> fileName;
  if (input.find('\0') != std::string_view::npos) fileName = platform::Utf8ToUtf16(fields[1]);

  const auto findings = lint::LintTab(templateText, fileName);
  size_t last[2] = {0, 0};
  for (const Finding& finding : findings) {
    const bool inFileName = finding.source == FindingSource::kFileName;
    if (inFileName && !fileName) std::abort();
    CheckFinding(finding, inFileName ? std::u16string_view(*fileName) : templateText);
    size_t& previous = last[inFileName ? 1 : 0];
    if (finding.offset < previous) std::abort();
    previous = finding.offset;
  }
  return 0;
}
