#!/usr/bin/env bash
# The CPU that korvane-cli listen uses with its port open and no traffic:
# reader-sim holds a pseudo-terminal open without sending, listen reads it,
# and the CPU time of listen over SECONDS (default 20) is the sum over all
# its threads of /proc/PID/task/*/schedstat (nanoseconds).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
work=$(mktemp -d)
trap 'kill $sim $listen 2>/dev/null || true; rm -rf "$work"' EXIT
build/bin/reader-sim --linger $(( (seconds + 5) * 1000 )) </dev/null >"$work/sim.out" &
sim=$!
until [[ -s "$work/sim.out" ]]; do sleep 0.05; done
build/bin/korvane-cli listen --workdir "$work" --port "$(head -1 "$work/sim.out")" >/dev/null &
listen=$!
cpu() { cat /proc/"$listen"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }
sleep 2
threads=$(ls /proc/"$listen"/task)
before=$(cpu)
sleep "$seconds"
after=$(cpu)
# A thread that ended in between took its time with it.
[[ $(ls /proc/"$listen"/task) == "$threads" ]] || { echo "listen's threads changed while measured" >&2; exit 1; }
threads=$(wc -w <<<"$threads")
awk -v ns=$((after - before)) -v s="$seconds" \
  -v t="$threads" 'BEGIN { printf "listen, port open, idle, %d threads: %.3f ms of CPU in %d s = %.4f %% of one core\n", t, ns / 1e6, s, ns / 1e7 / s }'
