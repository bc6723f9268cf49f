/*
 * Runs a command line through /bin/sh -c with the process's environment plus the given overrides,
 * waits for it and returns its exit status, or -1 when it cannot be started or waited for or did
 * not exit normally.
 */
#include "platform/common/run_command.hpp"

#include <errno.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>

#include "platform/common/log.hpp"

extern char** environ;

namespace korvane::platform {

int RunCommand(const std::string& command,
               const std::vector<std::pair<std::string, std::string>>& environment) {
  // A map, so that an override replaces an inherited variable of the same name instead of adding a
  // second entry; entries without '=' are dropped, and the result is sorted by name.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : environment)
    variables[name] = value;
  // texts owns the strings envp points into, so it must outlive the posix_spawn call below.
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables)
    texts.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : texts)
    envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string shell = "/bin/sh", flag = "-c", line = command;
  char* argv[] = {shell.data(), flag.data(), line.data(), nullptr};
  pid_t pid = -1;
  if (const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data());
      error != 0) {
    Log(LogLevel::kError, "cannot run \"" + command + "\": " + ErrnoText(error));
    return -1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Log(LogLevel::kError, "cannot wait for \"" + command + "\": " + ErrnoText(errno));
      return -1;
    }
  }
  if (!WIFEXITED(status)) {
    Log(LogLevel::kWarning, "\"" + command + "\" did not exit normally");
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace korvane::platform
