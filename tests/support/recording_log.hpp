// A log sink that keeps the lines logged while it lives.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/common/log.hpp"

namespace korvane::test {

class RecordingLog : public platform::LogSink {
 public:
  RecordingLog() { platform::SetLogSink(this); }
  ~RecordingLog() override { platform::SetLogSink(nullptr); }
  RecordingLog(const RecordingLog&) = delete;
  RecordingLog& operator=(const RecordingLog&) = delete;

  void WriteLine(std::string_view line) override {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // All lines, each followed by a line break.
  std::string text() const {
    std::string all;
    for (const std::string& line : lines())
      all += line + '\n';
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace korvane::test
