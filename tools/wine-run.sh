#!/usr/bin/env bash
# Runs a Windows program of a build under Wine, in the Wine prefix of that
# build (<build>/wine-prefix, made on first use), quietly. The build folder
# is the nearest folder above the program that holds CMakeCache.txt;
# WINEPREFIX, when set, wins.
# Usage: tools/wine-run.sh PROGRAM.exe [ARG...]
set -euo pipefail
program=$1
shift
if [[ -z ${WINEPREFIX:-} ]]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do dir=$(dirname "$dir"); done
  [[ -f $dir/CMakeCache.txt ]] || { echo "wine-run: no build folder above $program" >&2; exit 2; }
  export WINEPREFIX=$dir/wine-prefix
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Unattended: no display for Wine's own windows, no desktop integration.
export DISPLAY=${KORVANE_WINE_DISPLAY:-}
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  mkdir -p "$WINEPREFIX"
  # One test that makes the prefix at a time; the others wait for it.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [[ -f $WINEPREFIX/system.reg ]] || wineboot --init >/dev/null 2>&1 || true
  exec 9>&-
fi
exec wine "$program" "$@"
