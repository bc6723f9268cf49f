// One formatter call end to end, as a delivery makes it: Options.ini
// written, a fresh instance created by ProgID (which reads Options.ini and
// codes.txt), the zone rendered, the instance released.
#include <benchmark/benchmark.h>

#include <iostream>

#include "output/formatter_binding.hpp"
#include "support/formatter_folder.hpp"

namespace korvane {
namespace {

constexpr std::u16string_view kTemplate =
    u"<#ALL#><FAM>{TAB}<NAME1>{TAB}<NAME2>{TAB}<DOB dd.mm.yyyy>{TAB}<PIN>{TAB}<NDOC>{TAB}"
    u"<VAL (-10,0,0) ddMMyyyy>{TAB}<NAN>{TAB}<GEND M=мъж,F=жена>{ENTER}\r\n"
    u"<#Word#><BGFAM> <BGNAME1> <BGNAME2>";

void RunFormatterOnce(benchmark::State& state, ZoneLines zone) {
  test::FormatterFolder component;
  platform::StreamDesktop desktop(std::cerr);
  tSettings settings;
  settings.cyrname = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunFormatter(settings, kTemplate, zone, desktop));
  }
}

void BM_RunFormatterPassport(benchmark::State& state) {
  RunFormatterOnce(state, {u"P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<",
                           u"L898902C36UTO7408122F1204159ZE184226B<<<<<10", u""});
}
BENCHMARK(BM_RunFormatterPassport)->Unit(benchmark::kMicrosecond);

void BM_RunFormatterIdentityCard(benchmark::State& state) {
  RunFormatterOnce(state, {u"IDBGR6401234569<<<<<<<<<<<<<<<", u"9204122F3102282BGR9204125678<4",
                           u"IVANOVA<<MARIA<DIMITROVA<<<<<<"});
}
BENCHMARK(BM_RunFormatterIdentityCard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
