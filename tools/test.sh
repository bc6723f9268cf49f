#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
# Usage: tools/test.sh [PRESET]   (default, asan, or windows)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
if [[ $preset == windows ]]; then
  # The Windows suites run under Wine; some compare the Windows programs
  # with the Linux build's, so that one is built too.
  bash tools/build.sh default
  bash tools/build.sh windows
  ctest --preset windows -j "$(nproc)"
  exit
fi
bash tools/build.sh "$preset"
# The X11 tests need a display: a virtual one unless DISPLAY is set.
bash tools/with-xvfb.sh ctest --preset "$preset" -j "$(nproc)"
