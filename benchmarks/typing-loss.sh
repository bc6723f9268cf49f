#!/usr/bin/env bash
# Counts the characters that a plain Xlib window (tests' x11-type-target)
# loses or gets wrong when korvane-cli types into it, on a busy machine:
#   benchmarks/typing-loss.sh [--cli PATH] [--runs N] [--load N] [--layout L]
#                             [--repeat N] [--busy MS]
# --load starts N busy loops beside it (ended at exit); --layout is given to
# setxkbmap ("bg,us" has no Latin letters in its active group, "us" no
# Cyrillic ones); --busy makes the window take MS for each key press and
# mapping change, as a busy program that falls behind. Runs under
# tools/with-xvfb.sh unless DISPLAY answers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$root/build/bin/korvane-cli
target=$root/build/bin/x11-type-target
runs=10 load=0 layout=us repeat=4 busy=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --cli) cli=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --layout) layout=$2; shift 2 ;;
    --repeat) repeat=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ -z "${TYPING_LOSS_INNER:-}" ]]; then
  export TYPING_LOSS_INNER=1
  exec bash "$root/tools/with-xvfb.sh" bash "$0" --cli "$cli" --runs "$runs" --load "$load" \
    --layout "$layout" --repeat "$repeat" --busy "$busy"
fi

work=$(mktemp -d)
loops=()
cleanup() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "${tpid:-}" ]] && kill "$tpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq "$load"); do
  yes >/dev/null &
  loops+=($!)
done
setxkbmap -layout "$layout"

line='ERIKSSON{TAB}Anna Maria{TAB}12.08.1974{TAB}L898902C3{TAB}Ериксон Анна, Пловдив{ENTER}'
script= expected=
for _ in $(seq "$repeat"); do
  script+=$line
  expected+=$'ERIKSSON\tAnna Maria\t12.08.1974\tL898902C3\tЕриксон Анна, Пловдив\r'
done
printf '%s' "$script" >"$work/script.txt"
printf '%s' "$expected" >"$work/expected.txt"

total_lost=0 total_chars=0 total_ms=0 total_arrived_ms=0
for run in $(seq "$runs"); do
  out=$work/typed-$run.txt
  "$target" "Loss target" "$out" "$busy" &
  tpid=$!
  for _ in $(seq 3000); do grep -q '^READY' "$out" 2>/dev/null && break; sleep 0.01; done
  if ! grep -q '^READY' "$out"; then
    echo "run $run: the window never got the focus (is the window manager running?)" >&2
    exit 1
  fi
  start=$(date +%s%N)
  "$cli" keys --type "$work/script.txt"
  end=$(date +%s%N)
  printf '{F12}' | "$cli" keys --type
  for _ in $(seq 30000); do grep -q '<END>' "$out" && break; sleep 0.01; done
  arrived=$(date +%s%N)
  kill "$tpid"; wait "$tpid" 2>/dev/null || true; tpid=
  lost=$(python3 - "$work/expected.txt" "$out" <<'PY'
import difflib, sys
expected = open(sys.argv[1], encoding="utf-8").read()
text = open(sys.argv[2], encoding="utf-8").read()
text = text[text.index("\n") + 1:text.index("<END>")]
matched = sum(b.size for b in difflib.SequenceMatcher(None, expected, text, autojunk=False).get_matching_blocks())
print(max(len(expected), len(text)) - matched)
PY
)
  chars=$(python3 -c 'import sys; print(len(open(sys.argv[1], encoding="utf-8").read()))' "$work/expected.txt")
  total_lost=$((total_lost + lost)) total_chars=$((total_chars + chars))
  total_ms=$((total_ms + (end - start) / 1000000))
  total_arrived_ms=$((total_arrived_ms + (arrived - start) / 1000000))
done
echo "layout $layout, load $load, busy $busy ms: $total_lost of $total_chars characters lost or" \
  "wrong in $runs runs; typing $((total_chars * 1000 / (total_ms > 0 ? total_ms : 1))) characters/s" \
  "(korvane-cli from start to exit), all in the window after $((total_arrived_ms / runs)) ms a run"
