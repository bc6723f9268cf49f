// The diagnostics log: the causes behind the program's own messages (the
// OS reason of a port that cannot be opened, why a component could not be
// created, X errors). Messages the operator sees stay as they are; the log
// says why, one timestamped line each, for whoever listens: stderr with
// korvane-cli --verbose, a log file in the desktop program, nobody by
// default.
#pragma once

#include <string>
#include <string_view>

namespace korvane::platform {

enum class LogLevel { kError, kWarning, kInfo };

class LogSink {
 public:
  virtual ~LogSink() = default;
  // One finished line, without its line break. Called under the log's lock,
  // from any thread.
  virtual void WriteLine(std::string_view line) = 0;
};

// The process's log sink; null (the default) drops every line. The host
// exports it under a C name, so that libraries loaded at run time log into
// the same sink.
void SetLogSink(LogSink* sink);
bool LogEnabled();

// "2026-12-12T21:30:05.123Z error: text" to the sink, if there is one.
void Log(LogLevel level, std::string_view text);

// The system's text for an errno value ("Permission denied").
std::string ErrnoText(int error);

}  // namespace korvane::platform
