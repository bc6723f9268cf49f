// Stand-ins for what the formatter's send mode reaches: a clipboard that
// records what it was given, and key-sender programs "Vordex" and "Pellum"
// that only note in started.txt that they were started, with how many
// arguments and in which folder.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/clipboard.hpp"

namespace korvane::test {

class RecordingClipboard : public platform::Clipboard {
 public:
  // The clipboard of the process (and of the components it loads) while it
  // lives.
  RecordingClipboard() { platform::SetSystemClipboard(this); }
  ~RecordingClipboard() override { platform::SetSystemClipboard(nullptr); }
  RecordingClipboard(const RecordingClipboard&) = delete;
  RecordingClipboard& operator=(const RecordingClipboard&) = delete;

  bool SetText(std::u16string_view text, std::string&) override {
    std::lock_guard lock(mutex_);
    texts_.emplace_back(text);
    return true;
  }
  std::optional<std::u16string> Text(std::string&) override {
    std::lock_guard lock(mutex_);
    return texts_.empty() ? std::nullopt : std::optional(texts_.back());
  }
  // Every text put on the clipboard, in order.
  std::vector<std::u16string> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::u16string> texts_;
};

// Writes the two stand-in key senders into `folder`.
void WriteFakeKeySenders(const std::filesystem::path& folder);

// The lines of `folder`/started.txt ("Vordex 0 FOLDER") once there are
// `count` of them; what there is when that never happens (the bound only
// keeps a broken run from hanging).
std::vector<std::string> WaitForStarts(const std::filesystem::path& folder, size_t count);

}  // namespace korvane::test
