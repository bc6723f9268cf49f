// A full disk, as tests make one: a limit on the size of the files a
// process writes (RLIMIT_FSIZE), with SIGXFSZ ignored, so that a write that
// would pass the limit fails with EFBIG as it fails with ENOSPC on a full
// disk, instead of ending the process.
#pragma once

#include <cstdint>
#include <functional>

namespace korvane::test {

// Runs `body` in a forked child under the limit; its result is the child's
// exit status (-1 when the child did not exit normally).
int InChildWithFileSizeLimit(std::uint64_t bytes, const std::function<int()>& body);

// Puts the limit on the calling process (and what it executes next).
void LimitFileSize(std::uint64_t bytes);

}  // namespace korvane::test
