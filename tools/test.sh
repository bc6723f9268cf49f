#!/usr/bin/env bash
# Sets everything up, builds, and runs the whole test suite.
# Usage: tools/test.sh [PRESET]   (default, or asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
