// What korvane-cli says about causes: the diagnostics log on stderr with
// --verbose, and one line when the formatter cannot be created, which a
// delivery itself never shows.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "output/formatter_failure_notice.hpp"
#include "platform/common/log.hpp"

namespace korvane::cli {

// The log, one timestamped line each, on a stream (stderr).
class StreamLogSink : public platform::LogSink {
 public:
  explicit StreamLogSink(std::ostream& out) : out_(out) {}
  void WriteLine(std::string_view line) override;

 private:
  std::ostream& out_;
};

// The stream sink as the process's log while it lives, when `verbose`.
class VerboseLog {
 public:
  VerboseLog(std::ostream& out, bool verbose);
  ~VerboseLog();
  VerboseLog(const VerboseLog&) = delete;
  VerboseLog& operator=(const VerboseLog&) = delete;

 private:
  StreamLogSink sink_;
  bool verbose_;
};

// While it lives: "korvane-cli COMMAND: the formatter ... cannot be created:
// REASON; its text is empty" on the stream, once for a run of failures with
// the same reason (a reader that sends many documents does not repeat it),
// again when the reason changes or after the formatter worked in between.
class FormatterNotice {
 public:
  FormatterNotice(std::ostream& out, std::string command);

 private:
  std::mutex mutex_;  // whole lines from the threads that deliver
  FormatterFailureNotice notice_;
};

}  // namespace korvane::cli
