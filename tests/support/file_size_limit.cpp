/*
 * Puts the RLIMIT_FSIZE limit either on the calling process or on a forked child, which runs the
 * body and exits with its result.
 */
#include "support/file_size_limit.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace korvane::test {

void LimitFileSize(std::uint64_t bytes) {
  // An ignored signal stays ignored across exec.
  signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limits are both set to `bytes`, so the process cannot raise the limit again
  // without privilege.
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

int InChildWithFileSizeLimit(std::uint64_t bytes, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    LimitFileSize(bytes);
    // _exit skips the atexit handlers and the stdio buffers copied from the parent.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace korvane::test
