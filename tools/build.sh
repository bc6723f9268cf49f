#!/usr/bin/env bash
# Installs what is missing and builds one configuration (a CMake preset:
# "default", or "asan" for AddressSanitizer + UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/setup-debian.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
