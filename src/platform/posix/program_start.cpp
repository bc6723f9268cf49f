#include "platform/common/program_start.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/common/log.hpp"

extern char** environ;

namespace korvane::platform {
namespace {

// posix_spawn's result for `program`, or the errno of the step before it.
int Spawn(const std::string& program, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return errno;
  int result = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (result == 0)
    result = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (result == 0)
    result = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Nothing of the caller's but its stderr: its pipes must not wait for us.
  if (result == 0) result = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (result == 0) {
    pid_t pid = 0;
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace

bool StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                  std::string& error) {
  const std::string path = program.string();
  const std::string directory = folder.string();
  // The program is started by a child that ends at once, so it becomes the
  // init process's to reap: nobody here waits for it, and no zombie stays.
  const pid_t child = fork();
  if (child < 0) {
    error = "cannot start " + path + ": " + ErrnoText(errno);
    return false;
  }
  if (child == 0) _exit(Spawn(path, directory) & 0xFF);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      error = "cannot start " + path + ": " + ErrnoText(errno);
      return false;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "cannot start " + path + ": " +
            (WIFEXITED(status) ? ErrnoText(WEXITSTATUS(status)) : std::string("the starter died"));
    return false;
  }
  return true;
}

}  // namespace korvane::platform
