// Tells that the formatter cannot be created, without repeating itself: a
// reader that sends many documents while the component is missing gives one
// notice, not one per document.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace korvane {

// While it lives, watches every attempt to create the formatter and calls
// `tell` with the reason of a failure: once for a run of failures with the
// same reason, again when the reason changes or after the formatter worked
// in between. `tell` runs on the delivering thread, which may hold the
// delivery lock, and under the lock that guards the watcher: it must not
// wait for the user (a window's message is posted, not waited for).
class FormatterFailureNotice {
 public:
  using Tell = std::function<void(const std::string& failure)>;
  explicit FormatterFailureNotice(Tell tell);
  ~FormatterFailureNotice();
  FormatterFailureNotice(const FormatterFailureNotice&) = delete;
  FormatterFailureNotice& operator=(const FormatterFailureNotice&) = delete;

 private:
  void Attempted(const std::string& failure);

  Tell tell_;
  std::mutex mutex_;
  std::string lastFailure_;
};

}  // namespace korvane
