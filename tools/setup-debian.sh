#!/usr/bin/env bash
# Installs the Debian packages that building and testing Korvane need, in
# the configuration given (a CMake preset; "default" unless told).
# Idempotent and quiet: it asks apt only for what is missing.
# Usage: tools/setup-debian.sh [PRESET]
set -euo pipefail
preset=${1:-default}

packages=(
  build-essential cmake ninja-build pkg-config git qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  libx11-dev libxtst-dev libxkbcommon-dev libusb-1.0-0-dev
  xvfb openbox x11-xkb-utils x11-utils groff-base trayer
  python3
)
case $preset in
  # The fuzzers and ThreadSanitizer build with clang.
  fuzz | tsan) packages+=(clang libclang-rt-14-dev) ;;
  # The Windows build: mingw-w64 with POSIX threads, GoogleTest's sources,
  # and Wine to run the programs and tests.
  windows) packages+=(g++-mingw-w64-x86-64-posix googletest wine wine64) ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
