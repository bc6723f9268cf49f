#include "support/unprivileged_child.hpp"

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
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kCannotDropRoot);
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
