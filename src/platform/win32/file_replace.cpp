/*
 * Replaces a file's content by writing it whole under a fresh temporary name beside it, then
 * renaming that over the target, so readers find the old file or the new one and never part of a
 * write. WriteThenName runs create, write, optional flush, close and rename in that order, and
 * skips every later step once one has failed. On failure it deletes the temporary file if it was
 * made, and reports the step and its text.
 */
#include <windows.h>

#include <atomic>
#include <string>

#include "platform/common/file_replace_backend.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {
namespace {

// A name beside `path` that no other writer uses: the process and a counter.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  // The counter is shared by all threads, and fetch_add gives each call its own number: process
  // 4120 with count 3 turns data.json into data.json.4120.3.tmp.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += L"." + std::to_wstring(GetCurrentProcessId()) + L"." +
               std::to_wstring(counter.fetch_add(1)) + L".tmp";
  return temporary;
}

bool WriteAll(HANDLE file, std::string_view bytes, DWORD& error) {
  for (size_t done = 0; done < bytes.size();) {
    // At most 1 GiB (1u << 30) goes into each call, since WriteFile takes a DWORD count.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      // A write that reports no bytes and no error counts as a full disk, so the loop cannot spin
      // forever.
      error = GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

std::optional<ReplaceFailure> WriteThenName(const std::filesystem::path& path,
                                            std::string_view bytes, Durability durability,
                                            Existing existing) {
  const std::filesystem::path temporary = TemporaryBeside(path);
  const char* failedStep = nullptr;
  DWORD error = 0;
  // CREATE_NEW with no sharing fails rather than reuse a name that is already there.
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failedStep = "creating a temporary file";
    error = GetLastError();
  } else {
    if (!WriteAll(file, bytes, error)) {
      failedStep = "writing";
    } else if (durability == Durability::kSynced && !FlushFileBuffers(file)) {
      failedStep = "flushing";
      error = GetLastError();
    }
    CloseHandle(file);
  }
  if (failedStep == nullptr) {
    // MoveFileExW over an existing name replaces it in one step (a link of
    // that name included, never its target); without the flag it refuses an
    // existing name.
    const DWORD flags = (existing == Existing::kReplace ? MOVEFILE_REPLACE_EXISTING : 0) |
                        (durability == Durability::kSynced ? MOVEFILE_WRITE_THROUGH : 0);
    if (!MoveFileExW(temporary.c_str(), path.c_str(), flags)) {
      failedStep = "renaming";
      error = GetLastError();
    }
  }
  if (failedStep == nullptr) return std::nullopt;
  // The handle is closed by now; its value only tells whether a temporary file exists to be
  // removed.
  if (file != INVALID_HANDLE_VALUE) DeleteFileW(temporary.c_str());
  return ReplaceFailure{failedStep, existing == Existing::kKeep && (error == ERROR_ALREADY_EXISTS ||
                                                                    error == ERROR_FILE_EXISTS)
                                        ? std::string("File exists")
                                        : WindowsErrorText(error)};
}

}  // namespace korvane::platform
