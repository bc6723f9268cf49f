#include "platform/common/file_replace.hpp"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

bool LogFailure(const std::filesystem::path& path, const char* step, int error) {
  Log(LogLevel::kError, "cannot replace " + path.string() + " (" + step + "): " + ErrnoText(error));
  return false;
}

// Gives `temporary` the name `path`. Renaming over an existing file makes
// ext4 write the new file's data out first (its defence of programs that
// replace without fsync), which costs a file rewritten before every use a
// quarter of a millisecond and more on a busy disk: such a file swaps names
// with the old one instead, just as atomic, and the old one is then removed
// under the temporary name (a symbolic link as the link, never its target).
bool TakeName(const std::string& temporary, const std::filesystem::path& path,
              Durability durability) {
  struct stat status {};
  if (durability == Durability::kTransient && lstat(path.c_str(), &status) == 0 &&
      !S_ISDIR(status.st_mode) &&
      renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    unlink(temporary.c_str());
    return true;
  }
  return rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

bool ReplaceFileContent(const std::filesystem::path& path, std::string_view bytes,
                        Durability durability) {
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return LogFailure(path, "creating a temporary file", errno);
  const char* failedStep = nullptr;
  int error = 0;
  const auto check = [&](bool done, const char* step) {
    if (!done && failedStep == nullptr) {
      failedStep = step;
      error = errno;
    }
  };
  check(fchmod(fd, 0644) == 0, "setting its permissions");
  for (size_t done = 0; failedStep == nullptr && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    check(n > 0, "writing");
    done += n > 0 ? static_cast<size_t>(n) : 0;
  }
  if (durability == Durability::kSynced && failedStep == nullptr) {
    check(fsync(fd) == 0, "flushing it to disk");
  }
  check(close(fd) == 0, "closing it");
  if (failedStep == nullptr) check(TakeName(temporary, path, durability), "renaming");
  if (failedStep == nullptr) return true;
  unlink(temporary.c_str());
  return LogFailure(path, failedStep, error);
}

bool SyncToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

long ProcessId() {
  return static_cast<long>(getpid());
}

}  // namespace korvane::platform
