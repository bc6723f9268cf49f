#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS on its corpus, one
# after the other. The corpus of a target starts from the test fixtures and
# the inputs kept in fuzz/regressions/<target>/, and grows in
# build-fuzz/corpus/<target>/ from run to run. A crashing input lands in
# build-fuzz/artifacts/<target>/ and fails the run.
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]   (default 30 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(reader_messages_fuzzer program_folder_fuzzer text_file_fuzzer formatter_fuzzer
           key_script_fuzzer template_lint_fuzzer)
fi

bash tools/build.sh fuzz "${targets[@]}" >/dev/null
python3 tools/fuzz-seeds.py . build-fuzz/corpus

status=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  artifacts=build-fuzz/artifacts/$target
  log=build-fuzz/$target.log
  mkdir -p "$corpus" "$artifacts"
  # One process, one job: the run is as long as asked on any machine.
  # Inputs stay small enough that a repetition count cannot make one run
  # take seconds.
  if ! build-fuzz/bin/"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" >"$log" 2>&1; then
    status=1
    echo "$target: FAILED (see $log and $artifacts/)" >&2
    grep -m 20 -E 'ERROR|SUMMARY|==[0-9]+==|runtime error' "$log" >&2 || true
  fi
  # The last status line: "#N DONE cov: C ft: F corp: N/S ... exec/s: E".
  summary=$(grep -E '^#[0-9]+[[:space:]]+(DONE|pulse|NEW|REDUCE|INITED)' "$log" | tail -n 1 |
    sed -E 's/[[:space:]]+/ /g; s/ lim: [0-9]+//; s/ rss:.*//' || true)
  printf '%s: %s s, %s, corpus %s files\n' "$target" "$seconds" "${summary:-no status}" \
    "$(find "$corpus" -type f | wc -l)"
done
exit "$status"
