/*
 * Forks a child that opens the named mutex, tries a zero-length wait, and sends two characters
 * over a pipe: 'c' or 'o', then the MutexWait value as a digit. The child then waits for one
 * command byte, releases only on 'r', answers 'd' and exits. Finish sends that command or SIGKILL,
 * closes both pipes and reaps the child.
 */
#include "support/mutex_owner_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane::test {

using namespace korvane::platform;

MutexOwnerProcess::MutexOwnerProcess(const std::string& name, const NamedObjectRoots& roots) {
  int toParent[2], toChild[2];
  if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(toParent[0]);
    close(toChild[1]);
    std::string error;
    auto mutex = OpenSharedNamedMutex(name, error, roots);
    char told[2] = {'?', '?'};
    if (mutex != nullptr) {
      told[0] = mutex->Created() ? 'c' : 'o';
      // A MutexWait of 1 is sent as '1'; wait() subtracts '0' to get it back.
      told[1] =
          static_cast<char>('0' + static_cast<int>(mutex->Wait(std::chrono::milliseconds(0))));
    }
    if (write(toParent[1], told, 2) != 2) _exit(1);
    char command = 0;
    if (read(toChild[0], &command, 1) == 1 && command == 'r' && mutex != nullptr) mutex->Release();
    if (write(toParent[1], "d", 1) != 1) _exit(1);
    _exit(0);  // no destructor runs: a mutex still owned stays marked
  }
  close(toParent[1]);
  close(toChild[0]);
  toChild_ = toChild[1];
  fromChild_ = toParent[0];
  // After a failed fork or a short read, told_[0] is 0, so created() reports false.
  if (pid_ < 0 || read(fromChild_, told_, 2) != 2) told_[0] = 0;
}

MutexOwnerProcess::~MutexOwnerProcess() {
  Finish(End::kRelease);
}

void MutexOwnerProcess::Finish(End how) {
  if (pid_ <= 0) return;
  if (how == End::kKilled) {
    kill(pid_, SIGKILL);
  } else {
    const char command = how == End::kRelease ? 'r' : 'x';
    char done;
    // If the command was sent but no answer came back, the child is killed before waitpid.
    if (write(toChild_, &command, 1) == 1 && read(fromChild_, &done, 1) != 1) kill(pid_, SIGKILL);
  }
  close(toChild_);
  close(fromChild_);
  waitpid(pid_, nullptr, 0);
  // Resetting pid_ makes a second Finish, or the destructor after Finish, do nothing.
  pid_ = -1;
}

}  // namespace korvane::test
