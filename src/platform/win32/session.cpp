#include "platform/common/session.hpp"

namespace korvane::platform {

// A Windows desktop is neither kind: keys typed through SendInput reach
// every program on it, so there is nothing to warn about.
SessionType CurrentSessionType() {
  return SessionType::kNone;
}

}  // namespace korvane::platform
