#!/usr/bin/env bash
# Installs what is missing and builds one configuration (a CMake preset:
# "default", or "asan" for AddressSanitizer + UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/setup-debian.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The formatter component is found through the component registry. Only the
# plain build is registered: a sanitizer build's library cannot be loaded by
# other programs, and its tests use registries of their own.
if [[ $preset == default ]]; then
  build/bin/korvane-regsvr build/bin/libtavlin.so
fi
