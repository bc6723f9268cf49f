#include "platform/common/program_start.hpp"

#include <windows.h>

#include "platform/common/utf8_paths.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {

bool StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                  std::string& error) {
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Minimised and without the focus: the window in front keeps it.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS, nullptr, folder.empty() ? nullptr : folder.c_str(),
                      &startup, &started)) {
    error = "cannot start " + Utf8OfPath(program) + ": " + WindowsErrorText(GetLastError());
    return false;
  }
  // Not waited for: the handles go, the program runs on.
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace korvane::platform
