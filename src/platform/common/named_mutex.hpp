// A named mutex of the user's session, as a single-instance guard uses it:
// created without being owned, it tells whether another running process of
// the same user has it already, and it is gone when that process ends,
// however it ends.
#pragma once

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

}  // namespace korvane::platform
