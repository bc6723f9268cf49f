/*
 * Writes shell scripts that each append one line to started.txt in their own folder. WaitForStarts
 * polls that file every 10 ms until it holds enough complete lines or 60 seconds pass.
 */
#include "support/key_sender_doubles.hpp"

#include <chrono>
#include <thread>

#include "support/process.hpp"
#include "support/temp_dir.hpp"

namespace korvane::test {

namespace fs = std::filesystem;

void WriteFakeKeySenders(const fs::path& folder) {
  for (const char* name : {"Vordex", "Pellum"}) {
    // One line, written at once, so that a reader never sees half of it.
    WriteFileBytes(folder / name,
                   "#!/bin/sh\nline=\"$(basename \"$0\") $# $(pwd)\"\n"
                   "echo \"$line\" >> \"$(dirname \"$0\")/started.txt\"\n");
    // owner_all replaces the mode with read, write and execute for the owner, which is what lets
    // the script be run.
    fs::permissions(folder / name, fs::perms::owner_all);
  }
}

std::vector<std::string> WaitForStarts(const fs::path& folder, size_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    std::string text =
        fs::exists(folder / "started.txt") ? ReadFileBytes(folder / "started.txt") : std::string();
    // A trailing partial line does not count. For example, "Vordex 0 /x\nPel" splits into two
    // lines but is incomplete, so waiting goes on.
    const bool complete = text.empty() || text.back() == '\n';
    std::vector<std::string> lines = Lines(text);
    // At the deadline it returns whatever lines it has, possibly fewer than `count`.
    if ((complete && lines.size() >= count) || std::chrono::steady_clock::now() > giveUp)
      return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace korvane::test
