#!/usr/bin/env bash
# A VBScript client under Wine's cscript, after regsvr32 tavlin.dll, gets
# from GetMRZResult the text that korvane-cli render gives on Linux, for
# every sample document and template: both formatters read the same
# Options.ini (the one the Linux render wrote) and the same zone lines.
# Usage: vbscript_client.sh LINUX-BIN WINDOWS-BIN SOURCE-DIR
# Skips (77) without the Linux build. WINEPREFIX names the Wine prefix.
source "$(dirname "$0")/two_formatters.sh"

# A field of a JSON object on stdin, as UTF-8 bytes; a list one item a line.
json_field() {
  python3 -c 'import json,sys; v=json.load(sys.stdin)[sys.argv[1]]; sys.stdout.write("\n".join(v) if isinstance(v,list) else v)' "$1"
}

compared=0 failed=0
for template in "$source"/samples/templates/*.txt; do
  for message in "$source"/samples/messages/*.txt; do
    "$linux/korvane-cli" render --template "$template" "$message" 2>/dev/null | json_field text > "$work/expected.txt"
    "$linux/korvane-cli" check "$message" | json_field lines > "$work/lines.txt"
    printf '\n\n\n' >> "$work/lines.txt"  # a message of fewer lines passes empty ones
    cp "$work/linux/Options.ini" "$work/win/Options.ini"
    rm -f "$work/result.txt"
    wine cscript //nologo "$(winepath -w "$source/tests/windows/get_mrz_result.vbs")" \
      "$(winepath -w "$work/lines.txt")" "$(winepath -w "$work/result.txt")" </dev/null
    compared=$((compared + 1))
    if [[ ! -f $work/result.txt ]]; then
      failed=$((failed + 1))
      echo "NO RESULT: $(basename "$template") $(basename "$message")"
      continue
    fi
    iconv -f UTF-16 -t UTF-8 "$work/result.txt" > "$work/actual.txt"
    if ! cmp -s "$work/expected.txt" "$work/actual.txt"; then
      failed=$((failed + 1))
      echo "DIFFERENT: $(basename "$template") $(basename "$message")"
      echo "  Linux render: $(cat "$work/expected.txt")"
      echo "  VBScript:     $(cat "$work/actual.txt")"
    fi
  done
done
echo "$compared documents compared, $failed different"
[[ $failed -eq 0 && $compared -gt 0 ]]
