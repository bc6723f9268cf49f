#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
# Usage: tools/test.sh [PRESET]   (default, or asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/build.sh "$preset"
# The X11 tests need a display: a virtual one unless DISPLAY is set.
bash tools/with-xvfb.sh ctest --preset "$preset" -j "$(nproc)"
