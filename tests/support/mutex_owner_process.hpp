// Another process that opens a shared named mutex, tries to own it at
// once, tells what it saw, and then releases it and ends, ends still
// owning it, or is killed.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/common/named_mutex.hpp"

namespace korvane::test {

class MutexOwnerProcess {
 public:
  MutexOwnerProcess(const std::string& name, const platform::NamedObjectRoots& roots);
  // Releases it and ends, if it still runs.
  ~MutexOwnerProcess();
  MutexOwnerProcess(const MutexOwnerProcess&) = delete;
  MutexOwnerProcess& operator=(const MutexOwnerProcess&) = delete;

  // Whether its open made the mutex.
  bool created() const { return told_[0] == 'c'; }
  platform::MutexWait wait() const { return static_cast<platform::MutexWait>(told_[1] - '0'); }
  bool owns() const { return wait() == platform::MutexWait::kAcquired; }

  enum class End { kRelease, kExitOwning, kKilled };
  void Finish(End how);

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  char told_[2] = {};
};

}  // namespace korvane::test
