#include "platform/common/host_symbol.hpp"

#include <windows.h>

namespace korvane::platform {

void* FindHostSymbol(const char* name) {
  // The program's own exports (a .def file lists them).
  return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), name));
}

}  // namespace korvane::platform
