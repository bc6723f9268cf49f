#!/usr/bin/env bash
# Figures of the desktop program at rest, on the X display (a virtual one
# with a window manager and trayer where there is none): the time from its
# start until its icon is in the tray, its resident memory, and the CPU it
# uses over SECONDS (default 60) with a reader plugged in and its port open
# but quiet: the presence poll and the 10 ms timers are running, nothing is
# read. The CPU is the sum over all its threads (/proc/PID/task/*/schedstat,
# nanoseconds).
# Usage: benchmarks/korvane-desktop-figures.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! { [[ -n ${DISPLAY:-} ]] && xprop -root >/dev/null 2>&1; }; then
  exec bash "$root/tools/with-xvfb.sh" "$0" "$@"
fi
seconds=${1:-60}
source "$root/tests/shell/known_reader.sh"
bin=$root/build/bin
source "$root/tests/shell/scratch_session.sh"

tree() { xwininfo -root -tree 2>/dev/null || true; }
tray_icon_in() {
  tree | awk '/"panel": \("panel" "trayer"\)/ {p=1} p && /\("korvane" "Korvane"\)/ {f=1} END {exit !f}'
}
if ! tree | grep -q '"panel": ("panel" "trayer")'; then
  trayer --expand false --width 10 --height 24 >/dev/null 2>&1 &
  pids+=($!)
  until tree | grep -q '"panel": ("panel" "trayer")'; do sleep 0.02; done
fi

# A reader on COM3 of the sample settings that never sends, plugged in.
"$bin/reader-sim" --linger $(((seconds + 30) * 1000)) >"$work/reader.out" 2>&1 &
pids+=($!)
until [[ -s $work/reader.out ]]; do sleep 0.02; done
echo "COM3=$(head -1 "$work/reader.out")" >"$work/ports"
export KORVANE_PORT_MAP=$work/ports
cp -r "$root/samples/program-folder" "$work/program"
sys=$work/sys
plug_known_reader "$sys"

start=$(date +%s%N)
(cd "$work/program" && exec "$bin/korvane" --sysfs "$sys") >"$work/korvane.out" 2>&1 &
korvane=$!
pids+=("$korvane")
until tray_icon_in; do sleep 0.005; done
in_tray=$(date +%s%N)
log=$XDG_STATE_HOME/korvane/korvane.log
# Settled: the reader seen and its port opened.
until grep -qs "popup: Device Connected" "$log"; do sleep 0.05; done
sleep 2

cpu() { cat /proc/"$korvane"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }
rss_kb=$(awk '/^VmRSS/ {print $2}' /proc/"$korvane"/status)
before=$(cpu)
sleep "$seconds"
after=$(cpu)
peak_kb=$(awk '/^VmHWM/ {print $2}' /proc/"$korvane"/status)
awk -v ms=$(((in_tray - start) / 1000000)) -v rss="$rss_kb" -v peak="$peak_kb" \
  -v ns=$((after - before)) -v s="$seconds" 'BEGIN {
    printf "start-up to the tray: %d ms\n", ms
    printf "resident memory: %.1f MB (peak %.1f MB)\n", rss / 1024, peak / 1024
    printf "idle, reader plugged in, port open: %.1f ms of CPU in %d s = %.3f %% of one core\n",
           ns / 1e6, s, ns / 1e7 / s
  }'
