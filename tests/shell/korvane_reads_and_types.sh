#!/usr/bin/env bash
# End to end: korvane --demo, on the test's X display with a tray host. A
# reader plugged in as a known USB reader sends sample documents; korvane,
# hidden in the tray, types each into the demo's target window through the
# active tab and writes the guest register. The demo prints both; here they
# are checked. (The demo waits for each step, 60 s at most.)
# Usage: korvane_reads_and_types.sh KORVANE
set -euo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$1" --demo >"$out" 2>&1 || { cat "$out" >&2; exit 1; }
expect() {
  grep -qF -- "$1" "$out" || { echo "FAIL: the demo did not show: $1" >&2; cat "$out" >&2; exit 1; }
}
# Typed by the active tab, names with a first capital as the sample
# settings ask, TABs shown as " | ".
expect "Eriksson | Anna | Maria | 12.08.1974 | L898902C3 | 15.04.2012 | Утопия"
expect "Ivanov | Georgi | Petrov | 15.03.1985 | AA1234567 | 31.12.2029 | България"
# Written by the save-always tabs.
expect "Eriksson;Anna;Maria;12.08.1974;female;UTO;L898902C3;15.04.2012"
expect "Име: Анна Мария Ериксон"
# The reader was seen and the failed read told.
expect "popup: Device Connected! (COM3)"
expect "shown: Status: Reading error!"
echo "read, typed and saved end to end"
