#!/usr/bin/env bash
# Runs a command with a virtual X server and a window manager (openbox), as
# the typing and hot-key tests need: tools/with-xvfb.sh COMMAND [ARGS...]
# With DISPLAY set to a display that answers, the command runs there instead.
set -euo pipefail
if [[ -n "${DISPLAY:-}" ]] && xprop -root >/dev/null 2>&1; then exec "$@"; fi

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=:$number
# The window manager is started again should it ever end, so that one crash
# does not leave every later test waiting for a focus that never comes.
(
  trap 'kill "$openbox" 2>/dev/null; exit 0' TERM
  while kill -0 "$xvfb" 2>/dev/null; do
    openbox >/dev/null 2>&1 &
    openbox=$!
    wait "$openbox"
    sleep 0.2
  done
) &
wm=$!
trap 'kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null || true' EXIT
# Wait until the window manager owns the screen.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
"$@"
