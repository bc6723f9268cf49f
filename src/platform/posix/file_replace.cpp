#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/common/file_replace_backend.hpp"
#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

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

// Gives `temporary` the name `path` only while no file has it.
bool TakeFreeName(const std::string& temporary, const std::filesystem::path& path) {
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // A file system without the flag: a hard link fails on an existing name too.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(temporary.c_str(), path.c_str()) != 0) return false;
  unlink(temporary.c_str());
  return true;
}

// The permissions the new file gets: those of the regular file it
// replaces, else read and write for the owner, read for the others.
mode_t NewFileMode(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
  return 0644;
}

// Whether the file of that name, when there is one, may be written over. A
// rename asks only the folder, so a file made read-only (no write
// permission for anyone, as Windows' read-only attribute) would be
// replaced all the same. A file of another user that is writable for its
// owner is replaced, as the folder allows: a component folder shared by
// the desk's users holds one Options.ini that each of them rewrites.
bool MayWriteOver(const std::filesystem::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
  if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return true;
  errno = EACCES;
  return false;
}

}  // namespace

std::optional<ReplaceFailure> WriteThenName(const std::filesystem::path& path,
                                            std::string_view bytes, Durability durability,
                                            Existing existing) {
  const char* failedStep = nullptr;
  int error = 0;
  const auto check = [&](bool done, const char* step) {
    if (!done && failedStep == nullptr) {
      failedStep = step;
      error = errno;
    }
  };
  if (existing == Existing::kReplace) check(MayWriteOver(path), "opening");
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = failedStep == nullptr ? mkostemp(temporary.data(), O_CLOEXEC) : -1;
  check(fd >= 0, "creating a temporary file");
  if (fd >= 0) {
    check(fchmod(fd, NewFileMode(path)) == 0, "setting its permissions");
    for (size_t done = 0; failedStep == nullptr && done < bytes.size();) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      check(n > 0, "writing");
      done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (durability == Durability::kSynced && failedStep == nullptr) {
      check(fsync(fd) == 0, "flushing it to disk");
    }
    check(close(fd) == 0, "closing it");
    if (failedStep == nullptr) {
      check(existing == Existing::kReplace ? TakeName(temporary, path, durability)
                                           : TakeFreeName(temporary, path),
            "renaming");
    }
    if (failedStep != nullptr) unlink(temporary.c_str());
  }
  if (failedStep == nullptr) return std::nullopt;
  return ReplaceFailure{failedStep, ErrnoText(error)};
}

bool SyncToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

long ProcessId() {
  return static_cast<long>(getpid());
}

}  // namespace korvane::platform
