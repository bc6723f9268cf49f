#!/usr/bin/env bash
# End to end on an X display with a tray host: korvane runs in a copy of the
# sample program folder and hides into the tray; a target window takes the
# focus; then a known document reader is plugged in (a USB device appears in
# a sysfs tree of the test's own, its port a reader-sim pseudo-terminal named
# COM3 by the port map). The presence poll starts the reader link, the
# reader sends a passport, and the active tab types it into the target
# window. Each step waits for its condition (60 s at most, against a hang).
# Usage: korvane_reads_and_types.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
mkdir -m 700 "$XDG_RUNTIME_DIR"
log=$XDG_STATE_HOME/korvane/korvane.log

wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "FAIL: $what" >&2
      cat "$work/korvane.out" "$log" "$work/typed.txt" >&2 2>/dev/null || true
      ls -l "$program" >&2
      exit 1
    fi
    sleep 0.02
  done
}

# The program folder, with the formatter and its code table beside it,
# registered in a registry of the test's own.
program=$work/program
cp -r "$source/samples/program-folder" "$program"
cp "$bin/libtavlin.so" "$bin/codes.txt" "$program/"
export KORVANE_REGISTRY=$work/registry
"$bin/korvane-regsvr" "$program/libtavlin.so" >/dev/null

# A sysfs tree without the reader yet.
sys=$work/sys
mkdir -p "$sys/bus/usb/devices"

"$bin/reader-sim" --linger 60000 "$source/samples/messages/passport-utopia.txt" >"$work/reader.out" &
pids+=($!)
has_port() { [[ -s $work/reader.out ]]; }
wait_for "reader-sim gives its port" has_port
echo "COM3=$(head -1 "$work/reader.out")" >"$work/ports"
export KORVANE_PORT_MAP=$work/ports

panel_up() { xwininfo -root -tree | grep -q '"panel": ("panel" "trayer")'; }
trayer --expand false --width 10 --height 24 >/dev/null 2>&1 &
pids+=($!)
wait_for "the tray host starts" panel_up

(cd "$program" && exec "$bin/korvane" --sysfs "$sys") >"$work/korvane.out" 2>&1 &
korvane=$!
pids+=("$korvane")
main_window_hidden() {
  local id
  id=$(xwininfo -root -tree | awk '/"Korvane             ": \("korvane"/ {print $1; exit}')
  [[ -n $id ]] && xwininfo -id "$id" | grep -q 'Map State: IsUnMapped'
}
wait_for "korvane hides into the tray" main_window_hidden

"$bin/x11-type-target" "Guest form" "$work/typed.txt" &
pids+=($!)
target_ready() { grep -qs '^READY' "$work/typed.txt"; }
wait_for "the target window gets the focus" target_ready

# The reader is plugged in: the known reader's vendor and product.
device=$sys/devices/pci0000:00/1-1
mkdir -p "$device/1-1:1.0"
echo 0db5 >"$device/idVendor"
echo 0120 >"$device/idProduct"
echo " 1" >"$device/bNumInterfaces"
echo 00 >"$device/1-1:1.0/bInterfaceNumber"
ln -s "$device" "$sys/bus/usb/devices/1-1"
ln -s "$device/1-1:1.0" "$sys/bus/usb/devices/1-1:1.0"

# The active tab types family name, given names and birth date, TAB apart,
# names with a first capital as the sample settings ask.
typed() { grep -qs $'Eriksson\tAnna\tMaria\t12.08.1974' "$work/typed.txt"; }
wait_for "the passport is typed into the target window" typed
# Then the save-always tabs write the guest register.
registered() { grep -qsi "ERIKSSON;ANNA;MARIA;12.08.1974" "$program/guests.txt"; }
wait_for "the guest register gets the guest" registered
kill -0 "$korvane"
echo "read, typed and saved: $(sed -n 2p "$work/typed.txt" | cut -c1-60)"
