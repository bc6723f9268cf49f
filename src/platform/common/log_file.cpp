/*
 * Writes log lines to a file that it opens on first use and rotates by size. WriteLine holds the
 * mutex for the whole call and runs the Locked helpers in order: open when needed, rotate and
 * reopen when the next line would pass maxBytes, then write and flush. A failure closes the file
 * and tells the complaints stream once, until a line is written again. The next line then tries to
 * open the file anew.
 */
#include "platform/common/log_file.hpp"

#include <cerrno>
#include <utility>

#include "platform/common/file_stream.hpp"
#include "platform/common/utf8_paths.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

fs::path Numbered(const fs::path& path, int number) {
  fs::path numbered = path;
  numbered += "." + std::to_string(number);
  return numbered;
}

}  // namespace

FileLogSink::FileLogSink(fs::path path, LogRotation rotation, std::ostream& complaints)
    : path_(std::move(path)), rotation_(rotation), complaints_(complaints) {}

FileLogSink::~FileLogSink() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FileLogSink::OpenLocked(std::string& error) {
  std::error_code failure;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), failure);
  if (failure) {
    error = "cannot create " + Utf8OfPath(path_.parent_path()) + ": " + failure.message();
    return false;
  }
  // Programs the desktop starts do not inherit the log.
  file_ = OpenFileStream(path_, "ae");
  if (file_ == nullptr) {
    error = "cannot open " + Utf8OfPath(path_) + ": " + ErrnoText(errno);
    return false;
  }
  // Lines of earlier runs count towards the size.
  const std::uintmax_t size = fs::file_size(path_, failure);
  // A size that cannot be read counts as zero.
  size_ = failure ? 0 : size;
  return true;
}

void FileLogSink::RotateLocked() {
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;  // a missing older file is no failure
  if (rotation_.keep <= 0) {
    fs::remove(path_, ignored);
    return;
  }
  fs::remove(Numbered(path_, rotation_.keep), ignored);
  // Shifting starts at the highest number, so no file is overwritten: with keep 3, .3 is removed,
  // .2 becomes .3, .1 becomes .2, and the current file then becomes .1.
  for (int number = rotation_.keep - 1; number >= 1; --number)
    fs::rename(Numbered(path_, number), Numbered(path_, number + 1), ignored);
  fs::rename(path_, Numbered(path_, 1), ignored);
}

void FileLogSink::FailLocked(const std::string& error) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (complained_) return;
  complained_ = true;
  complaints_ << ("korvane: the diagnostics log cannot be written (" + error +
                  "); the program goes on without it\n")
              << std::flush;
}

void FileLogSink::WriteLine(std::string_view line) {
  std::lock_guard lock(mutex_);
  std::string error;
  if (file_ == nullptr && !OpenLocked(error)) return FailLocked(error);
  const std::uintmax_t length = line.size() + 1;
  // A line that alone is larger than maxBytes still goes into an empty file, since size_ is zero
  // there.
  if (size_ > 0 && size_ + length > rotation_.maxBytes) {
    RotateLocked();
    if (!OpenLocked(error)) return FailLocked(error);
  }
  std::string whole(line);
  whole += '\n';
  if (std::fwrite(whole.data(), 1, whole.size(), file_) != whole.size() ||
      std::fflush(file_) != 0) {
    return FailLocked("cannot write " + Utf8OfPath(path_) + ": " + ErrnoText(errno));
  }
  size_ += length;
  complained_ = false;
}

}  // namespace korvane::platform
