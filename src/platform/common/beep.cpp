#include "platform/common/beep.hpp"

namespace korvane::platform {

// Silent until the sound backend is added.
void Beep(int, int) {}

}  // namespace korvane::platform
