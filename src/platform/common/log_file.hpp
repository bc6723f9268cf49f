// The diagnostics log in a file, for the desktop program, where no terminal
// shows it: the same timestamped lines as korvane-cli --verbose writes on
// stderr, kept to a bounded size by rotation (korvane.log, korvane.log.1,
// ... the highest number the oldest).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "platform/common/log.hpp"

namespace korvane::platform {

struct LogRotation {
  std::uintmax_t maxBytes = 1024 * 1024;  // a file never grows past this by a line
  int keep = 3;                           // rotated files kept beside the current one
};

class FileLogSink : public LogSink {
 public:
  // Nothing is opened before the first line. Its folder is made when
  // missing. A log that cannot be written is said once on `complaints`
  // (again only after it has worked in between); the lines are then lost
  // and the program goes on.
  explicit FileLogSink(std::filesystem::path path, LogRotation rotation = {},
                       std::ostream& complaints = std::cerr);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;

  // Thread-safe; each line is written whole and flushed.
  void WriteLine(std::string_view line) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  bool OpenLocked(std::string& error);
  void RotateLocked();
  void FailLocked(const std::string& error);

  const std::filesystem::path path_;
  const LogRotation rotation_;
  std::ostream& complaints_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool complained_ = false;
};

// The user's log file: $XDG_STATE_HOME/korvane/korvane.log, else
// ~/.local/state/korvane/korvane.log; nullopt when neither is known.
std::optional<std::filesystem::path> DefaultLogFilePath();

}  // namespace korvane::platform
