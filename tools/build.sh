#!/usr/bin/env bash
# Installs what is missing and builds one configuration (a CMake preset:
# "default", or "asan" for AddressSanitizer + UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
bash tools/setup-debian.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The formatter component is found through the component registry.
bin=build/bin
[[ $preset == default ]] || bin=build-$preset/bin
"$bin/korvane-regsvr" "$bin/libtavlin.so"
