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
source "$(dirname "$0")/wine-prefix.sh"
exec wine "$program" "$@"
