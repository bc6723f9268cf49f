/*
 * Turns text into timestamped lines for the process's sink. The sink is looked up on each call:
 * first the one that the host program's exported KorvaneLogSink returns, else this copy's
 * g_logSink, so component libraries log into the program's sink. Each line carries a UTC time with
 * milliseconds and the level's name. It is written under LogLock, the same lock SetLogSink takes.
 */
#include "platform/common/log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/common/host_symbol.hpp"

namespace {

korvane::platform::LogSink* g_logSink = nullptr;

}  // namespace

// Looked up by name from component libraries, which carry their own copy of
// this layer: the program's definition is the one that counts.
extern "C" __attribute__((visibility("default"))) korvane::platform::LogSink* KorvaneLogSink() {
  return g_logSink;
}

namespace korvane::platform {
namespace {

std::mutex& LogLock() {
  static std::mutex lock;
  return lock;
}

LogSink* CurrentSink() {
  using Lookup = LogSink* (*)();
  static const auto hook = reinterpret_cast<Lookup>(FindHostSymbol("KorvaneLogSink"));
  LogSink* sink = hook != nullptr ? hook() : nullptr;
  return sink != nullptr ? sink : g_logSink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::kError:
      return "error";
    case LogLevel::kWarning:
      return "warning";
    case LogLevel::kInfo:
      return "info";
  }
  // Reached only for a value outside the enum.
  return "info";
}

}  // namespace

void SetLogSink(LogSink* sink) {
  std::lock_guard lock(LogLock());
  g_logSink = sink;
}

bool LogEnabled() {
  return CurrentSink() != nullptr;
}

void Log(LogLevel level, std::string_view text) {
  LogSink* sink = CurrentSink();
  if (sink == nullptr) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds past the whole second, 0 to 999, become the fraction after the seconds: 123
  // gives ".123Z ".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ ", static_cast<int>(millis));
  std::string line = stamp;
  line += LevelName(level);
  line += ": ";
  line += text;
  // Formatting happens outside the lock; only the write to the sink is serialized.
  std::lock_guard lock(LogLock());
  sink->WriteLine(line);
}
}  // namespace korvane::platform
