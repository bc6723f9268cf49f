// Templates far longer than any desk needs: a long key script, a long date
// format, many sections, for the delivery and for the template checker. Each runs at three sizes;
// the time per unit (the items-per-second rate) must stay flat as the size grows, or a typo in a
// template holds the reader thread for minutes.
#include <benchmark/benchmark.h>

#include <string>

#include "formatter/date_format.hpp"
#include "formatter/ole_date.hpp"
#include "formatter/sections.hpp"
#include "lint/template_lint.hpp"
#include "output/file_output.hpp"
#include "output/key_script_player.hpp"
#include "platform/common/text.hpp"

namespace korvane {
namespace {

// Three sizes, each four times the one before.
template <int64_t kSmallest>
void ThreeSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(kSmallest)
      ->Arg(4 * kSmallest)
      ->Arg(16 * kSmallest)
      ->Unit(benchmark::kMillisecond)
      ->Complexity(benchmark::oN);
}

// The units of a run are its size: the items per second are units per second.
void CountUnits(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

std::u16string Repeated(std::u16string_view unit, int64_t times) {
  std::u16string text;
  text.reserve(unit.size() * static_cast<size_t>(times));
  for (int64_t i = 0; i < times; ++i)
    text += unit;
  return text;
}

// Units: "{TAB 1000}" forms; each expands to a thousand tabs.
void BM_ExpandRepeats(benchmark::State& state) {
  const std::u16string script = Repeated(u"x{TAB 1000}", state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ExpandRepeats(script, RepeatableTokens()));
  CountUnits(state);
}
BENCHMARK(BM_ExpandRepeats)->Apply(ThreeSizes<250>);

// The same script as a file delivery writes it: repetitions, line ends, tabs.
void BM_ToFileText(benchmark::State& state) {
  const std::u16string script = Repeated(u"x{TAB 1000}{ENTER}", state.range(0));
  for (auto _ : state) {
    std::u16string text = script;
    ToFileText(text);
    benchmark::DoNotOptimize(text);
  }
  CountUnits(state);
}
BENCHMARK(BM_ToFileText)->Apply(ThreeSizes<250>);

// Units: characters of a date format, one run of "d" (fields of five) or a
// run of letters that are no field.
void DateFormat(benchmark::State& state, char16_t letter) {
  const std::u16string format(static_cast<size_t>(state.range(0)), letter);
  const std::int32_t day = formatter::DayNumber(std::chrono::year{1974} / 8 / 12);
  for (auto _ : state)
    benchmark::DoNotOptimize(formatter::FormatDate(day, format));
  CountUnits(state);
}
void BM_DateFormatFieldRun(benchmark::State& state) {
  DateFormat(state, u'd');
}
void BM_DateFormatLiteralRun(benchmark::State& state) {
  DateFormat(state, u'a');
}
BENCHMARK(BM_DateFormatFieldRun)->Apply(ThreeSizes<62'500>);
BENCHMARK(BM_DateFormatLiteralRun)->Apply(ThreeSizes<62'500>);

// Units: sections of a template, keyed ones or "<#>" marks (whose key runs
// to the end of the text).
void Sections(benchmark::State& state, std::u16string_view section) {
  const std::u16string text = Repeated(section, state.range(0));
  for (auto _ : state) {
    formatter::FormatterState formatterState;
    formatter::ParseSections(text, formatterState);
    benchmark::DoNotOptimize(formatterState.sections.size());
  }
  CountUnits(state);
}
void BM_KeyedSections(benchmark::State& state) {
  Sections(state, u"<#Word (UCASE)#><FAM>{TAB}<NAME1><CAR><REGN><MSR><CNBR>\r\n");
}
void BM_OpenKeySections(benchmark::State& state) {
  Sections(state, u"<#><FAM>");
}
BENCHMARK(BM_KeyedSections)->Apply(ThreeSizes<5'000>);
BENCHMARK(BM_OpenKeySections)->Apply(ThreeSizes<5'000>);

// Units: sections with keys of their own, as the template checker reads
// them: each key is looked for in the keys after it. The keys have one
// length, so none holds another and every pair is in question.
void BM_LintKeyedSections(benchmark::State& state) {
  std::u16string text;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::string number = std::to_string(1'000'000 + i);
    text += u"<#Window " + platform::Utf8ToUtf16(number) + u"#><FAM>{TAB}<NAME1>";
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(lint::LintTemplate(text).size());
  CountUnits(state);
}
BENCHMARK(BM_LintKeyedSections)->Apply(ThreeSizes<5'000>);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
