/*
 * Forks a child that enters a mount namespace of its own (through a user namespace when not root)
 * and makes its mounts private. The child mounts a tmpfs of the given size on the folder, runs
 * prepare, then fills the tmpfs or remounts it read-only, and exits with the body's result. When
 * any mount step fails, the child exits with kNoOwnFileSystem. The parent only forks and returns
 * the exit status.
 */
#include "support/own_file_system.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace korvane::test {
namespace {

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// A mount namespace of the child's own; without root, inside a user
// namespace where the child is root.
bool EnterOwnMountNamespace() {
  if (geteuid() == 0) return unshare(CLONE_NEWNS) == 0;
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // An unprivileged process must deny setgroups before it may write gid_map. Each map makes id 0
  // inside stand for the caller's own id outside, with a range of one.
  return WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Takes every free block with a file of zeros.
void FillUp(const std::filesystem::path& folder) {
  const int fd = open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  const std::vector<char> block(4096, 0);
  // Full blocks are written until a write fails, normally with ENOSPC.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // The last partial page too.
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

int Child(const std::filesystem::path& folder, std::uint64_t bytes, FileSystemFault fault,
          const std::function<void()>& prepare, const std::function<int()>& body) {
  // For example, bytes 65536 gives the tmpfs option "size=65536".
  const std::string size = "size=" + std::to_string(bytes);
  if (!EnterOwnMountNamespace() ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
    std::fprintf(stderr, "cannot mount a tmpfs of its own: %s\n", std::strerror(errno));
    return kNoOwnFileSystem;
  }
  prepare();
  if (fault == FileSystemFault::kFull) {
    FillUp(folder);
  } else if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    std::fprintf(stderr, "cannot remount read-only: %s\n", std::strerror(errno));
    return kNoOwnFileSystem;
  }
  return body();
}

}  // namespace

int InChildOnOwnFileSystem(const std::filesystem::path& folder, std::uint64_t bytes,
                           FileSystemFault fault, const std::function<void()>& prepare,
                           const std::function<int()>& body) {
  // Flushing before the fork keeps buffered stdio output from being written once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) _exit(Child(folder, bytes, fault, prepare, body));
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace korvane::test
