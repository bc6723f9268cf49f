#!/usr/bin/env bash
# The package on a fresh Debian 12 root, run inside it as root by
# install_test.sh once the package's dependencies are there: install, use as
# ordinary users, upgrade, remove, purge.
set -euo pipefail
step() { echo "== $*"; }
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Runs a command as `user`, with a login's environment and nothing of root's.
as() {
  local user=$1
  shift
  mkdir -p -m 700 "/tmp/runtime-$user" && chown "$user:" "/tmp/runtime-$user"
  (cd "/home/$user" && runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="/home/$user" \
    USER="$user" LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/runtime-$user" "$@")
}
# Waits for a condition, 60 s at most (against a hang, not as a delay).
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do ((SECONDS < deadline)) || fail "$what did not happen within 60 s"; sleep 0.1; done
}
# The processes running `program` (the root has no procps).
pids_of() {
  local process
  for process in /proc/[0-9]*; do
    [[ $(cat "$process/comm" 2>/dev/null) == "$1" ]] && echo "${process#/proc/}"
  done
  return 0
}
# Everything outside the users' homes and the package manager's own records.
snapshot() {
  find /usr /etc /opt /srv /var/lib -xdev \( -path /var/lib/dpkg -o -path /var/lib/apt \) -prune \
    -o -print | sort
}

useradd -m -s /bin/bash desk
useradd -m -s /bin/bash night
snapshot >/tmp/before.txt

step "installing"
dpkg -i /tmp/korvane.deb >/dev/null
for file in /usr/bin/korvane /usr/bin/korvane-cli /usr/bin/korvane-regsvr \
  /usr/lib/korvane/libtavlin.so /usr/lib/korvane/codes.txt /usr/lib/korvane/Vordex \
  /usr/lib/korvane/Pellum /usr/lib/korvane/reader-sim /usr/share/korvane/Settings.dat \
  /usr/share/applications/korvane.desktop /etc/xdg/autostart/korvane.desktop \
  /usr/share/icons/hicolor/scalable/apps/korvane.svg /usr/share/man/man1/korvane.1.gz \
  /usr/share/man/man1/korvane-cli.1.gz /usr/lib/udev/rules.d/70-korvane-reader.rules \
  /usr/lib/systemd/user/korvane-listen.service; do
  [[ -e $file ]] || fail "$file is not installed"
done
clsid=$(cat /etc/korvane/registry/progid/Tavlin.Tavliner) || fail "no system-wide registration"
grep -qx "library=/usr/lib/korvane/libtavlin.so" "/etc/korvane/registry/clsid/$clsid" ||
  fail "the system-wide registration does not name the installed formatter"
grep -q 'TAG+="uaccess", SYMLINK+="korvane-reader"' /usr/lib/udev/rules.d/70-korvane-reader.rules ||
  fail "the udev rule does not give the reader to the seat's user"

step "korvane --demo as an ordinary user"
as desk korvane --demo >/tmp/demo.txt 2>&1 || {
  cat /tmp/demo.txt
  fail "the demo failed"
}
cat /tmp/demo.txt
grep -A1 '^== typed into the target window' /tmp/demo.txt | tail -1 | grep -q '^Eriksson | Anna' ||
  fail "the demo typed no passport"
grep -q '^== guests.txt' /tmp/demo.txt || fail "the demo wrote no guest register"

step "each user's own program folder"
passport=/usr/share/korvane/samples/messages/passport-utopia.txt
for user in desk night; do
  folder=$(as "$user" korvane --prepare-folder)
  [[ $folder == "/home/$user/.local/share/korvane" ]] || fail "$user's program folder is $folder"
  grep -q '<comport>/dev/korvane-reader</comport>' "$folder/Settings.dat" ||
    fail "$user's settings do not read the named reader"
  as "$user" korvane-cli render --workdir "$folder" --dry-run "$passport" >"/tmp/render-$user.json"
  grep -q '"text": "[^"]' "/tmp/render-$user.json" || fail "$user's render is empty"
  [[ $(stat -c %U "$folder/Options.ini") == "$user" ]] || fail "$user has no Options.ini of their own"
done
[[ ! -e /usr/lib/korvane/Options.ini ]] || fail "a user's Options.ini went beside the installed formatter"

step "korvane from the menu and the autostart: in the user's folder, whatever the directory"
for entry in /usr/share/applications/korvane.desktop /etc/xdg/autostart/korvane.desktop; do
  command=$(sed -n 's/^Exec=//p' "$entry")
  rm -rf /home/desk/.local/state/korvane
  as desk /usr/lib/korvane/korvane-with-xvfb bash -c '
    (cd / && exec '"$command"') >/tmp/korvane-gui.out 2>&1 &
    pid=$!
    deadline=$((SECONDS + 60))
    until grep -qs "info: shown: " ~/.local/state/korvane/korvane.log; do
      ((SECONDS < deadline)) || { cat /tmp/korvane-gui.out; exit 1; }
      sleep 0.1
    done
    cwd=$(readlink /proc/$pid/cwd)
    kill $pid; wait $pid || true
    [[ $cwd == ~/.local/share/korvane ]] || { echo "korvane works in $cwd" >&2; exit 1; }
  ' || fail "korvane from $entry did not start in the user's program folder"
done

step "the reader link's user service"
unit=/usr/lib/systemd/user/korvane-listen.service
grep -qx 'Restart=on-failure' "$unit" || fail "the service is not restarted on failure"
listen=$(sed -n 's/^ExecStart=//p' "$unit")
as desk /usr/lib/korvane/reader-sim --linger 60000 "$passport" >/tmp/reader.out 2>&1 &
reader=$!
wait_for "reader-sim's port" test -s /tmp/reader.out
as desk $listen --port "$(head -1 /tmp/reader.out)" >/tmp/listen.out 2>/tmp/listen.err &
listener=$!
wait_for "the service's delivery" grep -qs '"delivery"' /tmp/listen.out
# As systemd stops it: SIGTERM to the service's process.
kill -TERM $(pids_of korvane-cli)
wait "$listener" || fail "the service did not end well on SIGTERM: $(cat /tmp/listen.err)"
kill "$reader" 2>/dev/null || true
cat /tmp/listen.out
grep -q '"written": true' /tmp/listen.out || fail "the service wrote no file"

step "an upgrade keeps the users' files"
folder=/home/desk/.local/share/korvane
[[ -f $folder/CurrentInd.ini ]] || fail "no CurrentInd.ini after the service's delivery"
sums=$(cd "$folder" && sha256sum Settings.dat CurrentInd.ini)
settings=$(as desk korvane-cli settings --workdir "$folder")
dpkg -i /tmp/korvane_next.deb >/dev/null
[[ $(cd "$folder" && sha256sum Settings.dat CurrentInd.ini) == "$sums" ]] ||
  fail "the upgrade changed a user's files"
as desk korvane --prepare-folder >/dev/null
[[ $(cd "$folder" && sha256sum Settings.dat CurrentInd.ini) == "$sums" ]] ||
  fail "the first start after the upgrade changed a user's files"
as desk korvane-cli settings --workdir "$folder" >/tmp/settings.json 2>/tmp/settings.err
[[ $(cat /tmp/settings.json) == "$settings" && ! -s /tmp/settings.err ]] ||
  fail "the settings written before the upgrade do not load as they were"
clsid=$(cat /etc/korvane/registry/progid/Tavlin.Tavliner) || fail "the upgrade lost the registration"

step "removal and purge"
# A formatter call of root's with no program folder of its own goes through
# the system-wide registration and writes beside the installed formatter.
(cd /tmp && korvane-cli render --template /usr/share/korvane/samples/templates/front-desk.txt \
  "$passport" >/dev/null)
[[ -f /usr/lib/korvane/Options.ini ]] || fail "root's render wrote no Options.ini"
dpkg -r korvane >/dev/null
for file in /usr/bin/korvane /usr/lib/korvane /usr/share/korvane /usr/lib/udev/rules.d/70-korvane-reader.rules; do
  [[ ! -e $file ]] || fail "$file is left after removal"
done
[[ -f /etc/xdg/autostart/korvane.desktop ]] || fail "removal took the configuration"
dpkg --purge korvane >/dev/null
snapshot >/tmp/after.txt
diff /tmp/before.txt /tmp/after.txt || fail "the purge left the files above behind"
echo "package test: installed, demo run, upgraded, removed and purged without a trace"
