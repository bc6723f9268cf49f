/*
 * Names the calling thread through pthreads, keeping at most 15 characters of the name.
 */
#include "platform/common/thread_name.hpp"

#include <pthread.h>

#include <string>

namespace korvane::platform {

void NameThisThread(std::string_view name) {
  const std::string text(name.substr(0, 15));
  pthread_setname_np(pthread_self(), text.c_str());
}

}  // namespace korvane::platform
