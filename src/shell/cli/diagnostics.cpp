#include "shell/cli/diagnostics.hpp"

#include <utility>

#include "output/formatter_binding.hpp"

namespace korvane::cli {

void StreamLogSink::WriteLine(std::string_view line) {
  // Whole lines, so that they never mix with message lines of other threads.
  out_ << (std::string(line) + '\n') << std::flush;
}

VerboseLog::VerboseLog(std::ostream& out, bool verbose) : sink_(out), verbose_(verbose) {
  if (verbose_) platform::SetLogSink(&sink_);
}

VerboseLog::~VerboseLog() {
  if (verbose_) platform::SetLogSink(nullptr);
}

FormatterNotice::FormatterNotice(std::ostream& out, std::string command)
    : out_(out), command_(std::move(command)) {
  WatchFormatterCreation([this](const std::string& failure) { Tell(failure); });
}

FormatterNotice::~FormatterNotice() {
  WatchFormatterCreation(nullptr);
}

void FormatterNotice::Tell(const std::string& failure) {
  std::lock_guard lock(mutex_);
  if (failure == lastFailure_) return;
  lastFailure_ = failure;
  if (failure.empty()) return;
  out_ << ("korvane-cli " + command_ + ": the formatter \"" + kFormatterProgId +
           "\" cannot be created: " + failure + "; its text is empty\n")
       << std::flush;
}

}  // namespace korvane::cli
