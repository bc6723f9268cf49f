#include "support/unprivileged_child.hpp"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace korvane::test {

int InChildWithoutRoot(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Root's supplementary groups go too, or files of group root stay writable.
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(kCannotDropRoot);
    }
    // The tests' folders lie in the temporary folder; a root without search
    // permission for others (a chroot made in a private folder) keeps
    // nobody out of it, and every case would fail for that alone.
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error || access(temporary.c_str(), X_OK | W_OK) != 0) _exit(kCannotDropRoot);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void GiveToChildUser(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  if (lchown(path.c_str(), kNobody, kNobody) != 0)
    throw std::runtime_error("cannot give " + path.string() + " to nobody");
}

}  // namespace korvane::test
