// A desktop that records the messages it is asked to show, as
// "caption: text", and the cause given with each (empty for none).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/common/desktop.hpp"
#include "platform/common/text.hpp"

namespace korvane::test {

class RecordingDesktop : public platform::Desktop {
 public:
  void ShowMessage(std::u16string_view text, std::u16string_view caption,
                   platform::MessageIcon) override {
    ShowMessageWithCause(text, caption, platform::MessageIcon::kNone, {});
  }
  void ShowMessageWithCause(std::u16string_view text, std::u16string_view caption,
                            platform::MessageIcon, std::string_view cause) override {
    std::lock_guard lock(mutex_);
    messages_.push_back(platform::Utf16ToUtf8(caption) + ": " + platform::Utf16ToUtf8(text));
    causes_.emplace_back(cause);
  }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  std::vector<std::string> causes() const {
    std::lock_guard lock(mutex_);
    return causes_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
  std::vector<std::string> causes_;
};

}  // namespace korvane::test
