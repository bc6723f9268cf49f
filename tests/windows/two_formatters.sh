# Sourced by the comparison tests: with LINUX-BIN, WINDOWS-BIN and
# SOURCE-DIR as $1 $2 $3, makes $work with both formatters registered, each
# in a folder of its own: libtavlin.so in $work/linux (korvane-regsvr,
# KORVANE_REGISTRY=$work/registry), tavlin.dll in $work/win (regsvr32 in
# the Wine prefix WINEPREFIX). Exits 77 (skipped) without the Linux build;
# everything is removed again at exit.
set -euo pipefail
linux=$1 windows=$2 source=$3
if [[ ! -x $linux/korvane-cli || ! -f $linux/libtavlin.so || ! -x $linux/korvane-regsvr ]]; then
  echo "no Linux build in $linux: nothing to compare with" >&2
  exit 77
fi
source "$source/tools/wine-prefix.sh"
work=$(mktemp -d)
trap 'wine regsvr32 /u /s "$(winepath -w "$work/win/tavlin.dll")" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/win" "$work/registry"
cp "$linux/libtavlin.so" "$linux/codes.txt" "$work/linux/"
cp "$windows/tavlin.dll" "$windows/codes.txt" "$work/win/"
export KORVANE_REGISTRY=$work/registry
"$linux/korvane-regsvr" "$work/linux/libtavlin.so" >/dev/null
wine regsvr32 /s "$(winepath -w "$work/win/tavlin.dll")"
