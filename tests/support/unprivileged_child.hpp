// Permission checks as a desk user meets them: root may write anywhere, so
// a test of a file or folder that refuses writing runs its body as nobody.
#pragma once

#include <filesystem>
#include <functional>

namespace korvane::test {

// The uid and gid the child takes when the test runs as root.
inline constexpr unsigned kNobody = 65534;

// The child's exit status when it could not give up root, or could not
// reach the temporary folder once it had.
inline constexpr int kCannotDropRoot = 78;

// Forks a child that is not root (as root it becomes nobody) and exits with
// the result of `body`. Returns the child's exit status, or -1 when it did
// not exit normally.
int InChildWithoutRoot(const std::function<int()>& body);

// Makes `path` belong to the user the child of InChildWithoutRoot runs as
// (nobody as root, else the user as already), so that only its mode bits
// decide what that child may do.
void GiveToChildUser(const std::filesystem::path& path);

}  // namespace korvane::test
