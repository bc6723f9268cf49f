#!/usr/bin/env bash
# korvane --demo: the desktop program reading documents end to end. A
# simulated reader (reader-sim) on a pseudo-terminal, plugged in as a known
# USB reader of a sysfs tree of the demo's own, sends the sample documents;
# korvane, hidden in the tray, types each through the sample program
# folder's active tab into a small target window the demo opens, and writes
# the guest register. Without a display it runs on a virtual X server (with
# a window manager and a tray host). At the end it prints what was typed,
# the statuses shown and the files written.
set -euo pipefail
bin=$(cd "$(dirname "$0")" && pwd)
# korvane and korvane-regsvr; the sample documents and program folder.
programs=@KORVANE_DEMO_PROGRAMS@
samples=@KORVANE_DEMO_SAMPLES@

# A display that answers, else a virtual one (Xvfb, openbox).
if ! { [[ -n ${DISPLAY:-} ]] && xprop -root >/dev/null 2>&1; }; then
  exec bash "$bin/korvane-with-xvfb" "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The demo's own runtime, state and registry folders: nothing of the user's
# is touched, and an instance of korvane the user runs is not in the way.
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state KORVANE_REGISTRY=$work/registry
mkdir -m 700 "$XDG_RUNTIME_DIR"
log=$XDG_STATE_HOME/korvane/korvane.log

wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "korvane --demo: $what did not happen within 60 s" >&2
      cat "$log" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.05
  done
}

program=$work/program
cp -r "$samples/program-folder" "$program"
cp "$bin/libtavlin.so" "$bin/codes.txt" "$program/"
"$programs/korvane-regsvr" "$program/libtavlin.so" >/dev/null
sys=$work/sys
mkdir -p "$sys/bus/usb/devices"

documents=("$samples"/messages/passport-utopia.txt "$samples"/messages/bulgarian-id-card.txt
  "$samples"/messages/id-card-belgium.txt "$samples"/messages/failed-read.txt)
"$bin/reader-sim" --pause 1500 --linger 2000 "${documents[@]}" >"$work/reader.out" &
reader=$!
pids+=("$reader")
has_port() { [[ -s $work/reader.out ]]; }
wait_for "reader-sim's port" has_port
port=$(head -1 "$work/reader.out")
echo "COM3=$port" >"$work/ports"
export KORVANE_PORT_MAP=$work/ports
echo "== reader-sim plays a document reader on $port (COM3 of the sample settings)"

if ! xprop -root _NET_SYSTEM_TRAY_S0 2>/dev/null | grep -q 'window id' &&
  ! xwininfo -root -tree | grep -q '"panel": ("panel" "trayer")'; then
  if command -v trayer >/dev/null; then
    trayer --expand false --width 10 --height 24 >/dev/null 2>&1 &
    pids+=($!)
  fi
fi

(cd "$program" && exec "$programs/korvane" --workdir "$program" --sysfs "$sys") >"$work/korvane.out" 2>&1 &
pids+=($!)
started() { grep -qs "info: shown: " "$log"; }
wait_for "korvane's start" started
echo "== korvane runs in the tray"

"$bin/x11-type-target" "Guest form" "$work/typed.txt" &
pids+=($!)
target_ready() { grep -qs '^READY' "$work/typed.txt"; }
wait_for "the target window's focus" target_ready
echo "== a target window \"Guest form\" has the focus; the reader is plugged in"

device=$sys/devices/pci0000:00/1-1
mkdir -p "$device/1-1:1.0"
echo 0db5 >"$device/idVendor"
echo 0120 >"$device/idProduct"
echo " 1" >"$device/bNumInterfaces"
echo 00 >"$device/1-1:1.0/bInterfaceNumber"
ln -s "$device" "$sys/bus/usb/devices/1-1"
ln -s "$device/1-1:1.0" "$sys/bus/usb/devices/1-1:1.0"

# reader-sim ends after the last document and its linger, which hangs the
# port up: korvane says so once it has read everything before.
wait "$reader" || true
hung_up() { grep -qs "error: the reader.s port" "$log"; }
wait_for "the end of the reader's documents" hung_up

echo "== typed into the target window"
# Each {TAB} shown as " | ", each {ENTER} as the end of a line.
sed '1d' "$work/typed.txt" | tr '\r' '\n' | sed 's/\t/ | /g'
echo "== statuses and popups shown"
grep -E "info: (shown|popup): " "$log" | sed 's/^[^ ]* info: //'
for file in "$program"/guests.txt "$program"/form_*.txt; do
  [[ -e "$file" ]] || continue
  echo "== ${file#"$program"/}"
  cat "$file"
done
