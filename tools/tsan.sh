#!/usr/bin/env bash
# Builds the tests of the code that runs threads with ThreadSanitizer
# (preset "tsan") and runs them: the reader link and its port, the document
# pipeline with hot keys delivering while the link reads, the status queue
# fed from other threads, and the scanner driver's polling thread. Any
# report fails the run (halt_on_error).
# Usage: tools/tsan.sh [GTEST_FILTER]
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-*}
tests=(device_tests delivery_tests shell_tests stidriver_tests)
bash tools/build.sh tsan "${tests[@]}" >/dev/null
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
status=0
for test in "${tests[@]}"; do
  if ! build-tsan/bin/"$test" --gtest_filter="$filter" --gtest_brief=1; then
    echo "$test: FAILED under ThreadSanitizer" >&2
    status=1
  fi
done
exit "$status"
