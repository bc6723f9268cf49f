#!/usr/bin/env bash
# Sets everything up, builds, and runs the main job: korvane --demo. A
# simulated document reader, plugged in as a known USB reader, sends the
# sample documents; korvane, in the tray, types each into a target window
# through the sample program folder's active tab and writes the guest
# register; then what was typed, the statuses shown and the files written
# are printed. Without a display it all runs on a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the programs: the tests and benchmarks are left to tools/test.sh.
bash tools/build.sh default korvane korvane-cli tavlin reader-sim korvane-regsvr \
  x11-type-target >/dev/null
exec build/bin/korvane --demo
