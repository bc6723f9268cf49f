// The single-instance guard: at most one korvane per user.
//
// PLACEHOLDER until the platform's named mutex lands: an advisory lock on
// a file in the user's runtime folder, which the system drops when the
// process ends, however it ends.
#pragma once

#include <string_view>

#include "platform/common/file_lock.hpp"

namespace korvane {

class InstanceGuard {
 public:
  // True when no other instance of the user holds `name`; this process then
  // holds it until it ends. A guard that cannot be set up counts as the
  // only instance.
  bool TakeInstance(std::string_view name);

 private:
  platform::FileLock lock_;
};

}  // namespace korvane
