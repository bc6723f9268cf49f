/*
 * Holds the program's one formatter-creation watcher while it lives, and passes on each failure
 * reason that differs from the previous attempt's.
 */
#include "output/formatter_failure_notice.hpp"

#include <utility>

#include "output/formatter_binding.hpp"

namespace korvane {

FormatterFailureNotice::FormatterFailureNotice(Tell tell) : tell_(std::move(tell)) {
  WatchFormatterCreation([this](const std::string& failure) { Attempted(failure); });
}

FormatterFailureNotice::~FormatterFailureNotice() {
  WatchFormatterCreation(nullptr);
}

void FormatterFailureNotice::Attempted(const std::string& failure) {
  {
    std::lock_guard lock(mutex_);
    // A success stores its empty text in lastFailure_ too, so the same failure coming after a
    // success is told again.
    if (failure == lastFailure_) return;
    lastFailure_ = failure;
  }
  if (!failure.empty()) tell_(failure);
}

}  // namespace korvane
