#include "platform/common/program_arguments.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/common/log.hpp"
#include "platform/win32/win32_text.hpp"

namespace korvane::platform {

// The command line as the system keeps it, in UTF-16, split the way
// programs split it; main()'s argv went through the ANSI code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    Log(LogLevel::kError, "the command line cannot be read in UTF-16 (" +
                              WindowsErrorText(GetLastError()) +
                              "); its arguments are taken in the ANSI code page");
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace korvane::platform
