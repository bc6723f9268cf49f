/*
 * Gives the calling thread a name that debuggers and tools can show, where the system offers the
 * call.
 */
#include "platform/common/thread_name.hpp"

#include <windows.h>

#include "platform/win32/win32_text.hpp"

namespace korvane::platform {

void NameThisThread(std::string_view name) {
  // SetThreadDescription came with Windows 10 1607; older systems lack it.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  // Looked up once per process; later calls reuse the pointer.
  static const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set == nullptr) return;
  // At most 15 bytes of the name are kept.
  const std::wstring text = WideFromUtf8(name.substr(0, 15));
  set(GetCurrentThread(), text.c_str());
}

}  // namespace korvane::platform
