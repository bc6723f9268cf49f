#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it with lintian and
# tries it on a fresh Debian 12 root: installed, the demo run from the
# installed files by an ordinary user, each user's own program folder and
# Options.ini, the reader link's user service, an upgrade that keeps the
# users' files, then removal and purge, after which nothing of the package
# is left.
#
# Usage (as root): tests/package/install_test.sh [BUILD_DIR]
#   BUILD_DIR defaults to build/; it is configured for the /usr prefix and
#   whatever it lacks is built (after tools/test.sh, nothing).
# The bare Debian 12 root (debootstrap) and the packages downloaded into it
# are cached in $KORVANE_PACKAGE_CACHE (default ~/.cache/korvane-package), so
# later runs only unpack them. The mirror is the one this machine's apt uses.
set -euo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$source/build}")
cache=${KORVANE_PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane-package}
[[ $(id -u) -eq 0 ]] || { echo "install_test.sh: run it as root (debootstrap, chroot)" >&2; exit 1; }

step() { echo "== $*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The tools of the test itself.
missing=()
for tool in debootstrap lintian dpkg-dev; do
  [[ $(dpkg-query -W -f='${Status}' "$tool" 2>/dev/null || true) == "install ok installed" ]] ||
    missing+=("$tool")
done
if ((${#missing[@]})); then
  step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

step "building the package in $build"
# Only what the package holds is built (the tests are not needed for it).
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
[[ -n $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt") ]] ||
  cmake "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target korvane korvane-cli korvane-regsvr tavlin Vordex Pellum \
  reader-sim x11-type-target package_files >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
deb=$(ls "$build"/package/korvane_*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

step "lintian"
lintian_out=$build/package/lintian.txt
lintian --fail-on error --allow-root "$deb" >"$lintian_out" 2>&1 || {
  cat "$lintian_out"
  fail "lintian reports errors"
}
cat "$lintian_out"
grep -q '^E: ' "$lintian_out" && fail "lintian reports errors"

# The same package one version on, for the upgrade.
next=$build/package/next
rm -rf "$next" && mkdir -p "$next/tree"
dpkg-deb -R "$deb" "$next/tree"
version=$(dpkg-deb -f "$deb" Version)
sed -i "s/^Version: .*/Version: $version+1/" "$next/tree/DEBIAN/control"
dpkg-deb -b --root-owner-group "$next/tree" "$next/korvane_next.deb" >/dev/null

step "a fresh Debian 12 root"
mkdir -p "$cache/apt-archives/partial"
base=$cache/bookworm-minbase.tar
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
root=$(mktemp -d "${TMPDIR:-/tmp}/korvane-root.XXXX")
cleanup() {
  for m in var/cache/apt/archives dev sys proc; do
    umount -R "$root/$m" 2>/dev/null || umount -l "$root/$m" 2>/dev/null || true
  done
  # Never delete through a mount that is still there (the bound /dev above all).
  if grep -q " $root/" /proc/mounts; then
    echo "left $root in place: something is still mounted there" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
if [[ ! -f $base ]]; then
  debootstrap --variant=minbase bookworm "$root" "${mirror:-http://deb.debian.org/debian}" \
    >"$cache/debootstrap.log" 2>&1 || { tail "$cache/debootstrap.log"; exit 1; }
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
else
  tar -C "$root" -xf "$base"
fi
# Its root folder comes from mktemp (or the tarball of one): users must pass.
chmod 755 "$root"
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/"
  rm -f "$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
cp "$deb" "$root/tmp/korvane.deb"
cp "$next/korvane_next.deb" "$root/tmp/korvane_next.deb"
cp "$source/tests/package/in_root.sh" "$root/tmp/in_root.sh"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

step "the package's dependencies and the demo's virtual display"
in_root bash -c 'apt-get update -qq >/dev/null &&
  DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -qq --no-install-recommends \
    "$(dpkg-deb -f /tmp/korvane.deb Depends), xvfb, openbox, trayer, x11-utils" >/dev/null'
in_root bash /tmp/in_root.sh
