// Named mutexes of the user's session. A single-instance guard creates one
// without owning it and learns whether another running process of the same
// user has it already; it is gone when that process ends, however it ends.
// A shared named mutex is owned by one thread at a time, across processes:
// it is waited for with a time-out, released by its owner, and reported
// abandoned to the next owner when the previous one died holding it.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class NamedMutexState {
  kCreated,        // no other process has it; it lives while this object lives
  kAlreadyExists,  // another live process of this user has it
  kUnavailable,    // it could not be made at all (the reason is in Error())
};

class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
  virtual NamedMutexState State() const = 0;
  // Why it is unavailable; empty otherwise.
  virtual const std::string& Error() const = 0;
};

// Where the user's named objects live: `runtimeDir`/korvane when a runtime
// folder is given ($XDG_RUNTIME_DIR), else `tmpRoot`/korvane-UID. The folder
// is the user's own (mode 0700); one that is not, or a link in its place,
// is refused rather than followed.
struct NamedObjectRoots {
  std::string runtimeDir;
  std::filesystem::path tmpRoot = "/tmp";
};
NamedObjectRoots NamedObjectRootsFromEnvironment();

// Creates, or opens when another process has it, the mutex `name` (any
// text; "/" and "\" in it are kept apart from folders). Never blocks.
std::unique_ptr<NamedMutex> CreateNamedMutex(
    std::string_view name, const NamedObjectRoots& roots = NamedObjectRootsFromEnvironment());

enum class MutexWait {
  kAcquired,
  kAbandoned,  // acquired; the previous owner ended without releasing it
  kTimeout,
  kFailed,  // the reason is logged
};

class SharedNamedMutex {
 public:
  virtual ~SharedNamedMutex() = default;
  // Whether this open made it: no other live handle of any process had it.
  virtual bool Created() const = 0;
  // Owns the mutex within `timeout`. The owning thread may wait again on
  // the same handle; it then owns it once more and releases it as often.
  // Ownership is the handle's: through another handle, even in the same
  // thread, the mutex is taken.
  virtual MutexWait Wait(std::chrono::milliseconds timeout) = 0;
  // False when the calling thread does not own it.
  virtual bool Release() = 0;
};

// Opens the shared mutex `name`, or creates it when no live handle has it;
// null when it cannot be made (the reason is in `error` and the log).
// Destroying a handle that still owns the mutex releases it.
std::unique_ptr<SharedNamedMutex> OpenSharedNamedMutex(
    std::string_view name, std::string& error,
    const NamedObjectRoots& roots = NamedObjectRootsFromEnvironment());

}  // namespace korvane::platform
