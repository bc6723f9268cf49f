/*
 * Looks a symbol up among all objects already loaded into the process.
 */
#include "platform/common/host_symbol.hpp"

#include <dlfcn.h>

namespace korvane::platform {

void* FindHostSymbol(const char* name) {
  return dlsym(RTLD_DEFAULT, name);
}

}  // namespace korvane::platform
