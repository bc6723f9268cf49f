#include "platform/common/file_append.hpp"

#include <windows.h>

#include "platform/common/log.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {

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
  LARGE_INTEGER size{};
  const bool measured = GetFileSizeEx(file, &size) != 0;
  LARGE_INTEGER end{};
  SetFilePointerEx(file, end, nullptr, FILE_END);
  const char* failedStep = nullptr;
  DWORD error = 0;
  for (size_t done = 0; done < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      failedStep = "writing";
      error = written == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError();
      break;
    }
    done += written;
  }
  if (failedStep != nullptr && !created && measured) {
    // Cut back to the size it had, so no part of the text stays.
    if (!SetFilePointerEx(file, size, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
      Log(LogLevel::kError, "cannot cut " + path.string() + " back to " +
                                std::to_string(size.QuadPart) +
                                " bytes: " + WindowsErrorText(GetLastError()));
  }
  if (!CloseHandle(file) && failedStep == nullptr) {
    failedStep = "closing it";
    error = GetLastError();
  }
  if (failedStep == nullptr) return true;
  if (created) DeleteFileW(path.c_str());
  why = std::string(failedStep) + ": " + WindowsErrorText(error);
  return false;
}

}  // namespace korvane::platform
