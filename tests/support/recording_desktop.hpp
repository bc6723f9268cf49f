// A desktop that records the messages it is asked to show, as
// "caption: text".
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
    std::lock_guard lock(mutex_);
    messages_.push_back(platform::Utf16ToUtf8(caption) + ": " + platform::Utf16ToUtf8(text));
  }
  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

}  // namespace korvane::test
