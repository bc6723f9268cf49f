// A real full disk or read-only folder, as only a mount makes one: a small
// tmpfs, mounted in a forked child's own mount namespace so that no other
// process ever sees it, and gone with the child.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace korvane::test {

enum class FileSystemFault {
  kFull,      // every block taken: writes fail with ENOSPC
  kReadOnly,  // remounted read-only: writes fail with EROFS
};

// The child's exit status when it could not mount (neither root nor a user
// namespace allowed).
inline constexpr int kNoOwnFileSystem = 77;

// Forks a child that mounts a tmpfs of `bytes` on `folder` (an existing
// folder), runs `prepare` on it while it is writable, brings about `fault`,
// and exits with the result of `body`. Returns the child's exit status, or
// -1 when it did not exit normally.
int InChildOnOwnFileSystem(const std::filesystem::path& folder, std::uint64_t bytes,
                           FileSystemFault fault, const std::function<void()>& prepare,
                           const std::function<int()>& body);

}  // namespace korvane::test
