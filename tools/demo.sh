#!/usr/bin/env bash
# Sets everything up, builds, and runs the main job: reader-sim plays a
# document reader on a pseudo-terminal and sends the sample documents;
# korvane-cli listen reads them from that port, checks them and delivers them
# through the sample program folder's tabs (to files; the typing tab is
# reported, not typed); then the statuses, the deliveries and the files
# written are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the programs: the tests and benchmarks are left to tools/test.sh.
bash tools/build.sh default korvane-cli tavlin reader-sim korvane-regsvr >/dev/null
bin=build/bin
work=$(mktemp -d)
trap 'kill "${listen:-}" "${reader:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r samples/program-folder/. "$work/"
# The formatter is registered in a registry of the demo's own, never in the
# user's.
export KORVANE_REGISTRY="$work/registry"
"$bin/korvane-regsvr" "$bin/libtavlin.so"

"$bin/reader-sim" --pause 300 samples/messages/*.txt >"$work/reader.out" &
reader=$!
until [[ -s "$work/reader.out" ]]; do sleep 0.05; done
port=$(head -1 "$work/reader.out")
echo "== reader-sim plays a document reader on $port"

"$bin/korvane-cli" listen --workdir "$work" --port "$port" >"$work/listen.out" 2>"$work/listen.err" &
listen=$!
wait "$reader"
# reader-sim hangs the port up after the last document; listen reports that
# once it has read everything before it.
for _ in $(seq 200); do
  grep -q "Reading of serial communication" "$work/listen.err" && break
  sleep 0.05
done
kill -INT "$listen"
wait "$listen"
listen=

echo "== korvane-cli listen: statuses and deliveries"
cat "$work/listen.out"
echo "== messages (the reader-sim closing its port at the end)"
cat "$work/listen.err"
for file in "$work"/guests.txt "$work"/form_*.txt; do
  [[ -e "$file" ]] || continue
  echo "== ${file#"$work"/}"
  cat "$file"
done
