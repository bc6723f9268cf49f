#include "platform/common/file_append.hpp"

#include <windows.h>

#include "platform/common/log.hpp"
#include "platform/common/utf8_paths.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// The whole file, as far as it could ever reach.
constexpr DWORD kWholeFile = MAXDWORD;

// Removes a file this call created and could not fill, unless another
// writer has it open or has written to it meanwhile: opened without sharing,
// it is certainly nobody else's.
void RemoveIfStillEmpty(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;  // in use by another writer: it stays
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart == 0) {
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
  }
  CloseHandle(file);
}

}  // namespace

bool AppendFileContent(const std::filesystem::path& path, std::string_view bytes,
                       std::string& why) {
  // OPEN_ALWAYS tells whether the file was there (ERROR_ALREADY_EXISTS).
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    why = "opening: " + WindowsErrorText(GetLastError());
    return false;
  }
  const bool created = GetLastError() != ERROR_ALREADY_EXISTS;
  // Other writers wait here, so each finds the end after the one before
  // it, and a cut back after a failure removes only this call's bytes.
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, kWholeFile, kWholeFile, &whole)) {
    why = "locking: " + WindowsErrorText(GetLastError());
    CloseHandle(file);
    return false;
  }
  LARGE_INTEGER size{};
  const bool measured = GetFileSizeEx(file, &size) != 0;
  const char* failedStep = nullptr;
  DWORD error = 0;
  LARGE_INTEGER end{};
  if (!SetFilePointerEx(file, end, nullptr, FILE_END)) {
    failedStep = "finding the end";
    error = GetLastError();
  }
  for (size_t done = 0; failedStep == nullptr && done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      failedStep = "writing";
      error = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      break;
    }
    done += written;
  }
  if (failedStep != nullptr && measured) {
    // Cut back to the size it had, so no part of the text stays.
    if (!SetFilePointerEx(file, size, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
      Log(LogLevel::kError, "cannot cut " + Utf8OfPath(path) + " back to " +
                                std::to_string(size.QuadPart) +
                                " bytes: " + WindowsErrorText(GetLastError()));
  }
  UnlockFileEx(file, 0, kWholeFile, kWholeFile, &whole);
  if (!CloseHandle(file) && failedStep == nullptr) {
    failedStep = "closing it";
    error = GetLastError();
  }
  if (failedStep == nullptr) return true;
  if (created) RemoveIfStillEmpty(path);
  why = std::string(failedStep) + ": " + WindowsErrorText(error);
  return false;
}

}  // namespace korvane::platform
