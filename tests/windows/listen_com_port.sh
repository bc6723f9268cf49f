#!/usr/bin/env bash
# korvane-cli.exe listen reads the reader through Wine's serial layer:
# reader-sim's pseudo-terminal, linked as COM5 in the prefix's dosdevices
# folder, sends the sample documents; the lines listen prints for them
# (documents with their statuses, deliveries) are the ones korvane-cli listen prints
# on Linux reading the same documents from the pseudo-terminal directly.
# Usage: listen_com_port.sh LINUX-BIN WINDOWS-BIN SOURCE-DIR
# Skips (77) without the Linux build (reader-sim, korvane-cli).
set -euo pipefail
linux=$1 windows=$2 source=$3
if [[ ! -x $linux/reader-sim || ! -x $linux/korvane-cli ]]; then
  echo "no Linux build in $linux" >&2
  exit 77
fi
source "$source/tools/wine-prefix.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -f "$WINEPREFIX/dosdevices/com5"
  rm -rf "$work"
}
trap cleanup EXIT
# The passport again at the end: it is delivered, and its delivery is the
# last line of a run (a failed read, for one, delivers nothing).
documents=("$source"/samples/messages/*.txt "$source/samples/messages/passport-utopia.txt")
count=${#documents[@]}

# listen SIDE PROGRAM...: one run against a fresh reader, ended once the
# last document has been delivered (no formatter is registered, so each
# delivery is an empty text).
listen() {
  local side=$1
  shift
  mkdir -p "$work/$side/folder"
  "$linux/reader-sim" --pause 100 --linger 60000 "${documents[@]}" > "$work/$side/sim.txt" &
  pids+=($!)
  until [[ -s $work/$side/sim.txt ]]; do sleep 0.1; done
  local device
  device=$(head -n 1 "$work/$side/sim.txt")
  if [[ $side == windows ]]; then
    ln -sfn "$device" "$WINEPREFIX/dosdevices/com5"
    set -- "$@" listen --port COM5
  else
    set -- "$@" listen --port "$device"
  fi
  "$@" --workdir "$work/$side/folder" > "$work/$side/out.txt" 2> "$work/$side/err.txt" &
  local listener=$!
  pids+=("$listener")
  # Waits for the deliveries themselves, however long Wine takes to start.
  until [[ $(grep -c '"document"' "$work/$side/out.txt" 2>/dev/null) -ge $count &&
          $(tail -n 1 "$work/$side/out.txt" 2>/dev/null) == *'"delivery"'* ]]; do
    if ! kill -0 "$listener" 2>/dev/null; then
      echo "$side: listen ended early:" >&2
      cat "$work/$side/err.txt" >&2
      return 1
    fi
    sleep 0.2
  done
  kill "$listener" 2>/dev/null || true
}

export KORVANE_REGISTRY=$work/registry  # Linux: no formatter, as under Wine
listen linux "$linux/korvane-cli"
listen windows wine "$windows/korvane-cli.exe"

# The documents and deliveries, in order. The status lines interleave with
# them as the statuses' delays and the reader's pauses meet, which differs
# from run to run; each document's line holds its statuses.
for side in linux windows; do
  grep -E '^\{"(document|delivery)"' "$work/$side/out.txt" > "$work/$side/lines.txt"
done
if ! diff "$work/linux/lines.txt" "$work/windows/lines.txt"; then
  echo "listen under Wine printed other lines than on Linux" >&2
  exit 1
fi
echo "$count documents read through COM5 and delivered as on Linux:"
grep -c '"document"' "$work/windows/lines.txt"
