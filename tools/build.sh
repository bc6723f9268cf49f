#!/usr/bin/env bash
# Installs what is missing and builds one configuration (a CMake preset:
# "default", or "asan" for AddressSanitizer + UndefinedBehaviorSanitizer),
# everything or only the TARGETs given.
# Usage: tools/build.sh [PRESET [TARGET...]]
# Nothing is registered: the component registry of the user is left alone
# (build/bin/korvane-regsvr build/bin/libtavlin.so registers the build's
# formatter for the user).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
bash tools/setup-debian.sh "$preset"
cmake --preset "$preset" >/dev/null
if [[ $# -gt 0 ]]; then
  cmake --build --preset "$preset" --target "$@"
else
  cmake --build --preset "$preset"
fi
