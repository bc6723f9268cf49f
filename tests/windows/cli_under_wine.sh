#!/usr/bin/env bash
# korvane-cli.exe under Wine prints what korvane-cli prints on Linux for the
# same input: check (one message and a framed stream), render through the
# registered formatter (tavlin.dll by regsvr32 there, libtavlin.so by
# korvane-regsvr here), keys (dry run) of each rendered text, settings.
# Usage: cli_under_wine.sh LINUX-BIN WINDOWS-BIN SOURCE-DIR
# Skips (77) without the Linux build. WINEPREFIX names the Wine prefix.
source "$(dirname "$0")/two_formatters.sh"
cp "$windows/korvane-cli.exe" "$work/win/"

compared=0 failed=0
# compare NAME ARG...: the same command on both sides, stdout and exit status.
compare() {
  local name=$1
  shift
  local linuxStatus=0 windowsStatus=0
  "$linux/korvane-cli" "$@" > "$work/expected.txt" 2>/dev/null || linuxStatus=$?
  wine "$work/win/korvane-cli.exe" "$@" > "$work/actual.txt" 2>/dev/null </dev/null || windowsStatus=$?
  compared=$((compared + 1))
  if [[ $linuxStatus != "$windowsStatus" ]] || ! cmp -s "$work/expected.txt" "$work/actual.txt"; then
    failed=$((failed + 1))
    echo "DIFFERENT: $name (exit $linuxStatus on Linux, $windowsStatus under Wine)"
    diff "$work/expected.txt" "$work/actual.txt" | head -n 10 || true
  fi
}

for message in "$source"/samples/messages/*.txt; do
  compare "check $(basename "$message")" check "$message"
  for template in "$source"/samples/templates/*.txt; do
    compare "render $(basename "$template") $(basename "$message")" \
      render --template "$template" "$message"
    "$linux/korvane-cli" render --template "$template" "$message" 2>/dev/null |
      python3 -c 'import json,sys; sys.stdout.write(json.load(sys.stdin)["text"])' > "$work/keys.txt"
    compare "keys of the text of $(basename "$message")" keys "$work/keys.txt"
  done
done
# The reader's byte stream: every sample framed, cut into reads of 7 bytes.
for message in "$source"/samples/messages/*.txt; do
  printf '\002'
  tr '\n' '\r' < "$message"
  printf '\003'
done > "$work/stream.bin"
compare "check --frames" check --frames --chunk 7 "$work/stream.bin"
compare "settings" settings --workdir "$source/samples/program-folder"

echo "$compared commands compared, $failed different"
[[ $failed -eq 0 && $compared -gt 0 ]]
