/*
 * Sends korvane-cli's diagnostics to a stream. A log sink writes each line whole and flushed, and
 * a guard installs that sink as the process log only in verbose mode. A formatter notice prints
 * its failure line under a mutex, so lines from delivering threads stay whole.
 */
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

// Clears the sink only when the constructor set it, so a quiet run leaves the process log as it
// found it.
VerboseLog::~VerboseLog() {
  if (verbose_) platform::SetLogSink(nullptr);
}

FormatterNotice::FormatterNotice(std::ostream& out, std::string command)
    : notice_([this, &out, command = std::move(command)](const std::string& failure) {
        // mutex_ is declared before notice_, so it is built before this callback can ever run.
        std::lock_guard lock(mutex_);
        out << ("korvane-cli " + command + ": the formatter \"" + kFormatterProgId +
                "\" cannot be created: " + failure + "; its text is empty\n")
            << std::flush;
      }) {}

}  // namespace korvane::cli
