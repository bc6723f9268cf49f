// The template checker on the largest sample template, and on templates far
// larger than any desk uses: valid ones, and ones full of typos or of "{"
// and "<" left open.
#include <benchmark/benchmark.h>

#include "lint/template_lint.hpp"
#include "platform/common/text.hpp"
#include "support/temp_dir.hpp"

namespace korvane {
namespace {

std::u16string SampleTemplate() {
  return platform::Utf8ToUtf16(
      test::ReadFileBytes(std::string(KORVANE_SOURCE_DIR) + "/samples/templates/front-desk.txt"));
}

// About 100 000 characters of `piece`.
std::u16string Repeated(std::u16string_view piece) {
  std::u16string text;
  while (text.size() < 100'000)
    text += piece;
  return text;
}

void Lint(benchmark::State& state, const std::u16string& text) {
  size_t findings = 0;
  for (auto _ : state) {
    findings = lint::LintTemplate(text).size();
    benchmark::DoNotOptimize(findings);
  }
  state.counters["chars"] = static_cast<double>(text.size());
  state.counters["findings"] = static_cast<double>(findings);
}

void BM_SampleTemplate(benchmark::State& state) {
  Lint(state, SampleTemplate());
}
BENCHMARK(BM_SampleTemplate);

void BM_LargeValidTemplate(benchmark::State& state) {
  Lint(state,
       Repeated(u"<FAM>{TAB}<NAME1>{TAB}<DOB dd.mm.yyyy>{TAB}<GEND M=male,F=female>{ENTER}"));
}
BENCHMARK(BM_LargeValidTemplate);

void BM_LargeTemplateOfTypos(benchmark::State& state) {
  Lint(state, Repeated(u"<FAMM>{TABB}<DOB dd.mm.yyy>\r\n"));
}
BENCHMARK(BM_LargeTemplateOfTypos);

void BM_LargeTemplateLeftOpen(benchmark::State& state) {
  Lint(state, Repeated(u"{AB<AB"));
}
BENCHMARK(BM_LargeTemplateLeftOpen);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
