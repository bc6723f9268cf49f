/*
 * Starts built programs in two ways. RunProcess runs a program to its end, feeding standard input
 * from a string and collecting standard output and error through pipes in one poll loop.
 * ChildProcess runs a program beside the test, with its output optionally sent to files or a
 * descriptor; the waited_ flag ensures the child is reaped only once. Both go through Exec, which
 * passes the program path as argv[0].
 */
#include "support/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace korvane::test {
namespace {

// In a forked child: becomes `program`, or ends with 127.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args) {
  // execv takes char* arguments; the strings are not modified through them.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // 127 is reached only when execv returns, the exit code a shell gives for a command it could not
  // run.
  _exit(127);
}

}  // namespace

std::string BuiltProgram(const std::string& name) {
  return std::string(KORVANE_BIN_DIR) + "/" + name;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const ChildStreams& streams) {
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A broken pipe ends a program unless it says otherwise, as from a shell.
    signal(SIGPIPE, SIG_DFL);
    const auto into = [](const std::string& file, int stream) {
      if (file.empty()) return;
      const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // If the file cannot be opened, the inherited stream stays in place.
      if (fd >= 0) dup2(fd, stream);
    };
    into(streams.out, 1);
    into(streams.err, 2);
    // Applied after the files, so outFd wins over `out` for standard output.
    if (streams.outFd >= 0) dup2(streams.outFd, 1);
    Exec(program, args);
  }
}

ChildProcess::~ChildProcess() {
  // Only an unreaped child is signalled; Wait then reaps it.
  if (!waited_) kill(pid_, SIGTERM);
  Wait();
}

void ChildProcess::Signal(int signal) {
  if (!waited_) kill(pid_, signal);
}

int ChildProcess::Wait() {
  if (!waited_) {
    waitpid(pid_, &status_, 0);
    waited_ = true;
  }
  // status_ is kept, so repeated calls return the same result.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

bool ChildProcess::Running() {
  if (waited_) return false;
  // WNOHANG returns 0 while the child runs; an error result also counts as still running here.
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return true;
  waited_ = true;
  return false;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  int in[2], out[2], err[2];
  // O_CLOEXEC keeps the extra pipe ends out of the executed program; the dup2 copies on 0, 1 and 2
  // do not carry the flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    Exec(program, args);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // With SIGPIPE ignored, writing to a child that closed its input fails with an error instead of
  // ending the test.
  signal(SIGPIPE, SIG_IGN);

  // Feed the input and drain both outputs together, so that neither side
  // blocks on a full pipe.
  ProcessResult result;
  size_t written = 0;
  int inFd = in[1];
  // With no input, standard input is closed at once, so the child reads end of file.
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    // poll skips entries whose fd is -1, which is how closed streams and a finished input drop
    // out.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    if (!outOpen) fds[0].fd = -1;
    if (!errOpen) fds[1].fd = -1;
    poll(fds, 3, -1);
    if (fds[2].revents != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      // Closing on a failed write or once all input is written gives the child end of file.
      if (n <= 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].revents == 0) continue;
      // A hangup also sets revents; read then returns 0 and that stream is marked closed.
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else {
        (k == 0 ? outOpen : errOpen) = false;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  close(err[0]);
  int status = 0;
  // The child is reaped only after both outputs reach end of file, so none of its output is lost.
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace korvane::test
