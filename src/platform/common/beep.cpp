#include "platform/common/beep.hpp"

#include <algorithm>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Tones asked for while the output has not finished the ones before; more
// than a status pattern's worth means the output hangs.
constexpr size_t kMaxWaiting = 8;

int MillisecondsUntil(Clock::time_point end) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
}

}  // namespace

Beeper::Beeper(std::unique_ptr<ToneOutput> output) : output_(std::move(output)) {
  if (output_) player_ = std::thread([this] { Play(); });
}

Beeper::~Beeper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (player_.joinable()) player_.join();
}

void Beeper::Beep(int frequency, int durationMs) {
  if (!output_ || frequency < 37 || frequency > 32767 || durationMs <= 0) return;
  const auto end = Clock::now() + std::chrono::milliseconds(durationMs);
  std::unique_lock lock(mutex_);
  if (waiting_.size() >= kMaxWaiting) {
    if (!overrunTold_) {
      Log(LogLevel::kWarning, output_->Name() + " does not answer; beeps are dropped");
      overrunTold_ = true;
    }
    return;
  }
  waiting_.push_back({frequency, end});
  changed_.notify_all();
  // The caller is held for the tone, as long as it lasts and no longer.
  changed_.wait_until(lock, end, [this] { return stopping_; });
}

void Beeper::Play() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, with every tone asked for played
    const Tone tone = waiting_.front();
    waiting_.pop_front();
    // A tone this thread got to late (a busy machine, an output that was
    // slow) sounds for what is left of it, at least a moment: lateness
    // alone never changes a pattern. Only tones beyond kMaxWaiting are lost.
    const int remaining = std::max(1, MillisecondsUntil(tone.end));
    lock.unlock();
    const bool sounding = output_->Start(tone.frequency, remaining);
    lock.lock();
    if (!sounding) continue;
    overrunTold_ = false;
    while (Clock::now() < tone.end)
      changed_.wait_until(lock, tone.end);
    lock.unlock();
    output_->Stop();
    lock.lock();
  }
}

void Beep(int frequency, int durationMs) {
  // Never destroyed: the process may end while a hung output holds the
  // beeper's thread, and ending must not wait for it.
  static Beeper* const beeper = new Beeper(OpenToneOutput(ToneOutputOptionsFromEnvironment()));
  beeper->Beep(frequency, durationMs);
}

}  // namespace korvane::platform
