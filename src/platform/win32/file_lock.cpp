#include "platform/common/file_lock.hpp"

#include <windows.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/common/utf8_paths.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {

void FileLock::Release() {
  if (handle_ == kNone) return;
  // Closing the handle drops its lock; the system does the same for a
  // process that ends.
  CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, kNone)));
}

FileLock FileLock::Acquire(const std::filesystem::path& path, std::chrono::milliseconds patience,
                           std::string& error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD reason = GetLastError();
  if (file == INVALID_HANDLE_VALUE) {
    file = CreateFileW(path.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A lock file that is not there cannot be opened for reading either;
    // then the folder's own reason is the one to tell.
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
      reason = GetLastError();
  }
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot open the lock file " + Utf8OfPath(path) + ": " + WindowsErrorText(reason);
    return {};
  }
  // Poll, with pauses that grow, rather than block without a limit behind a
  // holder that hangs.
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
      break;
    const DWORD failure = GetLastError();
    if (failure != ERROR_LOCK_VIOLATION && failure != ERROR_IO_PENDING) {
      error = "cannot lock " + Utf8OfPath(path) + ": " + WindowsErrorText(failure);
      CloseHandle(file);
      return {};
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      error = "cannot lock " + Utf8OfPath(path) + ": held by another process (waited " +
              std::to_string(patience.count()) + " ms)";
      CloseHandle(file);
      return {};
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(2000));
  }
  return FileLock(reinterpret_cast<std::intptr_t>(file));
}

}  // namespace korvane::platform
