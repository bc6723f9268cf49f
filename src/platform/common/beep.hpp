// A tone of `frequency` Hz for `durationMs`, where the machine can sound
// one. Returns within about the duration.
#pragma once

namespace korvane::platform {

void Beep(int frequency, int durationMs);

}  // namespace korvane::platform
