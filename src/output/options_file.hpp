// "Options.ini": how the program hands its options and the pre-filled
// template to the formatter component, which reads it from its own folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "platform/common/desktop.hpp"
#include "platform/common/file_lock.hpp"

namespace korvane {

inline constexpr char kOptionsFileName[] = "Options.ini";
// Beside Options.ini: whoever holds it owns Options.ini for the moment.
inline constexpr char kOptionsLockFileName[] = "Options.ini.lock";

// The bytes of the file: four option lines, "DATA:", then the text one byte
// per character with every line break as CR LF.
std::string OptionsFileContent(const tSettings& settings, std::u16string_view text);

// Options.ini of one folder, kept to its holder from the moment it is
// written until the formatter has read it, so that a program in another
// process (or on another thread) that renders through the same folder never
// hands its template to our formatter, nor ours to its. The lock goes with
// the object; a holder that hangs is waited for `patience` at most.
class LockedOptionsFile {
 public:
  explicit LockedOptionsFile(const std::filesystem::path& folder,
                             std::chrono::milliseconds patience = std::chrono::seconds(5));

  // Replaces the file: a temporary file takes its name, so it is never seen
  // half written. A file that cannot be written, or a lock that cannot be
  // taken, is reported through the desktop ("File Open Error"); the result
  // says whether the file was written.
  bool Write(const tSettings& settings, std::u16string_view text, platform::Desktop& desktop);

 private:
  std::filesystem::path folder_;
  std::string lockError_;  // before the lock, which fills it
  platform::FileLock lock_;
};

// Writes Options.ini in `folder` under its lock, released again at once.
bool WriteOptionsFile(const tSettings& settings, std::u16string_view text,
                      const std::filesystem::path& folder, platform::Desktop& desktop);

}  // namespace korvane
