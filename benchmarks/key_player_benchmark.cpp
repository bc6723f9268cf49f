// The key player's own cost beyond its pauses: key delay 0, so what is left
// is tokenizing and sending. Into the recording sink, and into the X server
// of $DISPLAY through XTest (skipped without a display).
#include <benchmark/benchmark.h>

#include <memory>

#include "output/key_script_player.hpp"
#include "platform/common/recording_keyboard.hpp"

namespace korvane {
namespace {

// A typical rendered document: names, numbers, dates, key tokens, Cyrillic.
std::u16string Script() {
  std::u16string script;
  for (int i = 0; i < 20; ++i) {
    script += u"ERIKSSON{TAB}ANNA MARIA{TAB}12.08.1974{TAB}L898902C3{TAB}Ериксон Анна{ENTER}";
  }
  return script;
}

// Events a run sends, without the pauses.
size_t EventsOf(const std::u16string& script) {
  platform::RecordingKeyboard recorder;
  platform::FixedForegroundWindow window(u"");
  KeyScriptPlayer player(recorder, window);
  player.m_script = script;
  player.Run();
  size_t events = 0;
  for (const auto& event : recorder.events)
    events += !std::holds_alternative<platform::PauseEvent>(event);
  return events;
}

void Play(benchmark::State& state, platform::KeyboardSink& sink) {
  const std::u16string script = Script();
  platform::FixedForegroundWindow window(u"");
  KeyScriptPlayer player(sink, window);
  for (auto _ : state) {
    player.m_script = script;
    player.m_keyDelay = 0;
    player.Run();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * EventsOf(script)));
}

void BM_PlayerIntoRecording(benchmark::State& state) {
  struct Discard : platform::RecordingKeyboard {
    void Pause(std::int32_t) override {}
  } sink;
  Play(state, sink);
  benchmark::DoNotOptimize(sink.events.size());
}
BENCHMARK(BM_PlayerIntoRecording)->Unit(benchmark::kMicrosecond);

void BM_PlayerIntoX11(benchmark::State& state) {
  std::string error;
  const std::unique_ptr<platform::KeyboardSink> keyboard = platform::OpenKeyboard(error);
  if (!keyboard) {
    state.SkipWithError(error.c_str());
    return;
  }
  Play(state, *keyboard);
}
BENCHMARK(BM_PlayerIntoX11)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
