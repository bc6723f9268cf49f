// korvane-regsvr [-u] LIBRARY: registers (or unregisters) the component
// classes of a library in the component registry, as regsvr32 does.
#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/common/component.hpp"

int main(int argc, char** argv) {
  using namespace korvane::platform;
  const bool unregister = argc == 3 && std::string(argv[1]) == "-u";
  if (argc != (unregister ? 3 : 2)) {
    std::cerr << "usage: korvane-regsvr [-u] LIBRARY\n";
    return 2;
  }
  const std::string library = argv[argc - 1];
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::cerr << "korvane-regsvr: cannot load " << library << ": " << dlerror() << '\n';
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  const auto call = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, entry));
  if (call == nullptr) {
    std::cerr << "korvane-regsvr: " << library << " has no " << entry << '\n';
    return 1;
  }
  const HRESULT hr = call();
  if (Failed(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    std::cerr << "korvane-regsvr: " << entry << " failed with " << code << '\n';
    return 1;
  }
  return 0;
}
