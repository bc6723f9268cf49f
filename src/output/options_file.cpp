/*
 * Builds the Options.ini bytes and writes them under a lock file. LockedOptionsFile's constructor
 * takes the lock, Write replaces the file only while the lock is held, and the lock lasts as long
 * as the object.
 */
#include "output/options_file.hpp"

#include "output/single_byte.hpp"
#include "platform/common/file_replace.hpp"
#include "platform/common/log.hpp"

namespace korvane {

std::string OptionsFileContent(const tSettings& settings, std::u16string_view text) {
  // The key names are the formatter's: CHARSET carries `cyrname`, ANSI
  // carries `charset`.
  std::string out = "CHARSET=" + std::to_string(settings.cyrname) + "\r\n" +
                    "UCASE=" + std::to_string(settings.ucase) + "\r\n" +
                    "ANSI=" + std::to_string(settings.charset) + "\r\n" +
                    "MSGEXP=" + std::to_string(settings.msgexp) + "\r\n" + "DATA:\r\n";
  // Leaves room for the text plus an eighth more, for the CR bytes added before line feeds.
  out.reserve(out.size() + text.size() + text.size() / 8);
  for (char16_t c : text) {
    const std::uint8_t byte = ToSingleByte(c);
    // Every CR is dropped and every LF gets one put before it, so "a\r\nb" and "a\nb" both end as
    // "a\r\nb", and a lone CR disappears.
    if (byte == '\r') continue;
    if (byte == '\n') out.push_back('\r');
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

LockedOptionsFile::LockedOptionsFile(const std::filesystem::path& folder,
                                     std::chrono::milliseconds patience)
    : folder_(folder),
      lock_(platform::FileLock::Acquire(folder / kOptionsLockFileName, patience, lockError_)) {}

bool LockedOptionsFile::Write(const tSettings& settings, std::u16string_view text,
                              platform::Desktop& desktop) {
  // A missing lock is logged with its cause, then reported with the same message a failed write
  // gets.
  if (!lock_.Held()) platform::Log(platform::LogLevel::kError, lockError_);
  // The file is rewritten before every formatter call: it need not reach
  // the disk, only never be seen torn.
  if (!lock_.Held() ||
      !platform::ReplaceFileContent(folder_ / kOptionsFileName, OptionsFileContent(settings, text),
                                    platform::Durability::kTransient)) {
    desktop.ShowMessage(u"The file \"Options.ini\" can Not be opened!", u"File Open Error",
                        platform::MessageIcon::kError);
    return false;
  }
  return true;
}

bool WriteOptionsFile(const tSettings& settings, std::u16string_view text,
                      const std::filesystem::path& folder, platform::Desktop& desktop) {
  // The temporary object releases the lock at the end of this statement, right after the write.
  return LockedOptionsFile(folder).Write(settings, text, desktop);
}

}  // namespace korvane
