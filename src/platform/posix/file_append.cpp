#include "platform/common/file_append.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/common/log.hpp"

namespace korvane::platform {
namespace {

// Opens an existing file for appending, else creates it; `created` says
// which.
int OpenForAppend(const std::filesystem::path& path, bool& created) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) {
      created = false;
      return fd;
    }
    const int newFd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Another writer may have created it in between: open it as it is.
    if (newFd >= 0 || errno != EEXIST) {
      created = newFd >= 0;
      return newFd;
    }
  }
  return -1;
}

}  // namespace

bool AppendFileContent(const std::filesystem::path& path, std::string_view bytes,
                       std::string& why) {
  bool created = false;
  const int fd = OpenForAppend(path, created);
  if (fd < 0) {
    why = "opening: " + ErrnoText(errno);
    return false;
  }
  struct stat status {};
  const bool measured = fstat(fd, &status) == 0;
  const char* failedStep = nullptr;
  int error = 0;
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failedStep = "writing";
      error = n == 0 ? ENOSPC : errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && failedStep == nullptr) {
    failedStep = "closing it";
    error = errno;
  }
  if (failedStep == nullptr) return true;
  // Only a regular file can be cut back; a device has no size to return to.
  if (created) {
    unlink(path.c_str());
  } else if (measured && S_ISREG(status.st_mode) && truncate(path.c_str(), status.st_size) != 0) {
    Log(LogLevel::kError, "cannot cut " + path.string() + " back to " +
                              std::to_string(status.st_size) + " bytes: " + ErrnoText(errno));
  }
  why = std::string(failedStep) + ": " + ErrnoText(error);
  return false;
}

}  // namespace korvane::platform
