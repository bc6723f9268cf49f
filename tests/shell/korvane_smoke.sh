#!/usr/bin/env bash
# Starts korvane in an empty program folder on the X display and checks what
# the operator sees: with a tray host (trayer), the tray icon and the main
# window hidden into it; without one, the main window kept on screen. Each
# check waits for its condition (60 s at most, against a hang).
# Usage: korvane_smoke.sh KORVANE [tray|no-tray]
set -euo pipefail
korvane=$(realpath "$1")
mode=${2:-tray}
source "$(dirname "$0")/scratch_session.sh"
# The scratch folder is the (empty) program folder too. The diagnostics log
# goes to a file of the user's state folder.
folder=$work
log=$XDG_STATE_HOME/korvane/korvane.log

# Waits until the command succeeds; fails after 60 s.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "FAIL: $what" >&2
      cat "$folder/korvane.out" "$log" >&2 || true
      xwininfo -root -tree >&2 || true
      exit 1
    fi
    sleep 0.02
  done
}

main_window() { xwininfo -root -tree | awk '/"Korvane             ": \("korvane"/ {print $1; exit}'; }
map_state() { xwininfo -id "$1" | awk '/Map State/ {print $3}'; }
main_window_is() {
  local id
  id=$(main_window)
  [[ -n $id && $(map_state "$id") == "$1" ]]
}
# The tray icon: a window of korvane's inside the tray host's panel.
tray_icon_embedded() {
  xwininfo -root -tree | awk '/"panel": \("panel" "trayer"\)/ {inpanel=1} inpanel && /\("korvane" "Korvane"\)/ {found=1} END {exit !found}'
}
panel_up() { xwininfo -root -tree | grep -q '"panel": ("panel" "trayer")'; }

if [[ $mode == tray ]]; then
  trayer --expand false --width 10 --height 24 >/dev/null 2>&1 &
  pids+=($!)
  wait_for "the tray host starts" panel_up
fi

(cd "$folder" && exec "$korvane") >"$folder/korvane.out" 2>&1 &
korvane_pid=$!
pids+=("$korvane_pid")

if [[ $mode == tray ]]; then
  wait_for "the tray icon shows in the tray" tray_icon_embedded
  wait_for "the main window hides into the tray" main_window_is IsUnMapped
  echo "tray icon present, main window hidden"
else
  wait_for "the main window shows" main_window_is IsViewable
  # The start's hide step has run once it says so; the window is still there.
  wait_for "the hide step runs" grep -qs "no tray: the main window stays shown" "$log"
  main_window_is IsViewable || { echo "FAIL: hidden without a tray" >&2; exit 1; }
  echo "no tray: main window kept"
fi
kill -0 "$korvane_pid"
kill "$korvane_pid"
wait "$korvane_pid" 2>/dev/null || true
