#!/usr/bin/env bash
# Sets everything up, builds, and runs the main job on the sample reader
# messages: each is checked as the program checks a read, then rendered
# through a sample template by the formatter component, loaded by its ProgID.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh default >/dev/null
cli=build/bin/korvane-cli
for message in samples/messages/*.txt; do
  echo "== ${message#samples/messages/}"
  "$cli" check "$message"
  "$cli" render --template samples/templates/front-desk.txt "$message"
  "$cli" render --template samples/templates/front-desk.txt --cyrname 2 --ucase 1 \
    --title "Document1 - Word" "$message"
done
echo "== all samples as one stream of reader frames (STX ... ETX)"
for message in samples/messages/*.txt; do
  printf '\002'; tr '\n' '\r' <"$message"; printf '\003\r\n'
done | "$cli" check --frames
