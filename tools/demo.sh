#!/usr/bin/env bash
# Sets everything up, builds, and runs the main job: every sample reader
# message is checked as the program checks a read, and the result printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh default >/dev/null
for message in samples/messages/*.txt; do
  echo "== ${message#samples/messages/}"
  build/bin/korvane-cli check "$message"
done
echo "== all samples as one stream of reader frames (STX ... ETX)"
for message in samples/messages/*.txt; do
  printf '\002'; tr '\n' '\r' <"$message"; printf '\003\r\n'
done | build/bin/korvane-cli check --frames
