// A named mutex is a lock file in the user's own folder that its holder
// keeps locked with flock(2). The lock goes with the holder's descriptor,
// so a killed holder frees it at once; the file it leaves behind is only
// a name and blocks nobody.
#include "platform/common/named_mutex.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/common/log.hpp"
#include "platform/posix/named_object_folder.hpp"

namespace korvane::platform {
namespace fs = std::filesystem;

namespace {

class LockFileMutex : public NamedMutex {
 public:
  LockFileMutex(NamedMutexState state, int fd, std::string error)
      : state_(state), fd_(fd), error_(std::move(error)) {}
  ~LockFileMutex() override {
    if (fd_ >= 0) ::close(fd_);
  }
  LockFileMutex(const LockFileMutex&) = delete;
  LockFileMutex& operator=(const LockFileMutex&) = delete;

  NamedMutexState State() const override { return state_; }
  const std::string& Error() const override { return error_; }

 private:
  NamedMutexState state_;
  int fd_;
  std::string error_;
};

std::unique_ptr<NamedMutex> Unavailable(std::string error) {
  Log(LogLevel::kWarning, "named mutex unavailable: " + error);
  return std::make_unique<LockFileMutex>(NamedMutexState::kUnavailable, -1, std::move(error));
}

// The folder, made when missing; it must be a real folder (not a link)
// that this user owns and nobody else may enter, or other users could
// take or plant the names in it.
std::optional<fs::path> OwnFolder(const fs::path& folder, std::string& error) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + folder.string() + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    error = "cannot examine " + folder.string() + ": " + ErrnoText(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(status.st_mode)) {
    error = folder.string() + " is not a folder (a link or file stands in its place)";
    return std::nullopt;
  }
  if (status.st_uid != ::geteuid()) {
    error =
        folder.string() + " belongs to another user (uid " + std::to_string(status.st_uid) + ")";
    return std::nullopt;
  }
  if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
    error = folder.string() + " is open to other users (mode " + mode + ", not 700)";
    return std::nullopt;
  }
  return folder;
}

// The name as one file name: "/" and "\" (and "%", so that the result
// stays one-to-one) as %XX.
std::string FileNameOf(std::string_view name, std::string_view suffix) {
  std::string file;
  for (const char c : name) {
    if (c == '/') {
      file += "%2F";
    } else if (c == '\\') {
      file += "%5C";
    } else if (c == '%') {
      file += "%25";
    } else {
      file += c;
    }
  }
  file += suffix;
  return file;
}

}  // namespace

std::optional<fs::path> NamedObjectFile(std::string_view name, std::string_view suffix,
                                        const NamedObjectRoots& roots, std::string& error) {
  const fs::path base = !roots.runtimeDir.empty()
                            ? fs::path(roots.runtimeDir) / "korvane"
                            : roots.tmpRoot / ("korvane-" + std::to_string(::geteuid()));
  const auto folder = OwnFolder(base, error);
  if (!folder) return std::nullopt;
  return *folder / FileNameOf(name, suffix);
}

NamedObjectRoots NamedObjectRootsFromEnvironment() {
  NamedObjectRoots roots;
  // Only an absolute runtime folder counts, as the XDG rules say.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    roots.runtimeDir = runtime;
  return roots;
}

std::unique_ptr<NamedMutex> CreateNamedMutex(std::string_view name, const NamedObjectRoots& roots) {
  std::string error;
  const auto found = NamedObjectFile(name, ".lock", roots, error);
  if (!found) return Unavailable(error);
  const fs::path& file = *found;
  // O_NOFOLLOW: a link planted in the folder's place is refused above, one
  // in the file's place here.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Unavailable("cannot open " + file.string() + ": " + ErrnoText(errno));
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return std::make_unique<LockFileMutex>(NamedMutexState::kCreated, fd, "");
  const int lockError = errno;
  ::close(fd);
  if (lockError == EWOULDBLOCK)
    return std::make_unique<LockFileMutex>(NamedMutexState::kAlreadyExists, -1, "");
  return Unavailable("cannot lock " + file.string() + ": " + ErrnoText(lockError));
}

}  // namespace korvane::platform
