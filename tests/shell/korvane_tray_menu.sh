#!/usr/bin/env bash
# korvane in a real tray (trayer) on the X display, driven as the operator
# does it: the tray icon's picture follows the statuses (normal at start,
# error for a failed read, normal again, warning when the reader is
# unplugged); its menu, opened with the right button and walked with the
# keys, gives "Open", "About" and "Exit"; a second start is refused with a
# message box, and a start after "Exit" runs again (on screen, as the tray
# host is gone by then). Screenshots of a popup, the tray menu, the About box, the
# refusal and the main window go to ARTEFACTS and are checked as PNG files
# of a plausible size. Each wait ends at its condition (60 s at most).
# Usage: korvane_tray_menu.sh KORVANE PROBE READER_SIM SAMPLES ARTEFACTS
set -euo pipefail
source "$(dirname "$0")/known_reader.sh"
korvane=$(realpath "$1")
probe=$(realpath "$2")
reader_sim=$(realpath "$3")
samples=$(realpath "$4")
mkdir -p "$5"
artefacts=$(realpath "$5")
rm -f "$artefacts"/tray-*.png

source "$(dirname "$0")/scratch_session.sh"
log=$XDG_STATE_HOME/korvane/korvane.log

fail() {
  echo "FAIL: $*" >&2
  cat "$work"/korvane*.out "$log" >&2 2>/dev/null || true
  xwininfo -root -tree >&2 || true
  exit 1
}
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what"
    sleep 0.02
  done
}

# Windows by what xwininfo says of them. Qt names an untitled window after
# the program, so "Korvane" is also the name of the tray icon, the popups
# and the menu: a titled window here is one the window manager manages
# (not override-redirect) and not the tray icon.
# A window that goes away during the walk fails it: the caller tries again.
tree() { xwininfo -root -tree 2>/dev/null || true; }
viewable() { [[ -n $1 ]] && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
managed() { xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: no'; }
window_titled() { tree | awk -v t="\"$1\": (\"korvane\"" 'index($0, t) {print $1}'; }
viewable_titled() {
  local id
  for id in $(window_titled "$1"); do
    [[ $id == "${tray:-}" ]] && continue
    viewable "$id" && managed "$id" && { echo "$id"; return 0; }
  done
  return 1
}
shows() { viewable_titled "$1" >/dev/null; }
# Sets the variable named $1 to the window titled $2 once it shows.
found_titled() {
  local id
  id=$(viewable_titled "$2") || return 1
  printf -v "$1" '%s' "$id"
}
gone() { ! shows "$1"; }
tray_icon() {
  tree | awk '/"panel": \("panel" "trayer"\)/ {inpanel=1}
              inpanel && !found && /\("korvane" "Korvane"\)/ {print $1; found=1}
              END {exit !found}'
}
panel_up() { tree | grep -q '"panel": ("panel" "trayer")'; }
# A popup: one of korvane's windows with the skins' size, wholly on screen.
popup_in() {
  local id info y
  for id in $(tree | awk '/\("korvane" "Korvane"\)/ && / 204x118\+/ {print $1}'); do
    viewable "$id" || continue
    info=$(xwininfo -id "$id" 2>/dev/null) || continue
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    ((y + 118 <= 800)) && { echo "$id"; return 0; }
  done
  return 1
}
# The tray menu: a popup of korvane's that is not a popup skin, the tray
# icon nor a titled window.
tray_menu() {
  local id
  for id in $(tree | awk '/\("korvane" "Korvane"\)/ && !/ 204x118\+/ {print $1}'); do
    [[ $id == "$tray" ]] && continue
    viewable "$id" && ! managed "$id" && {
      echo "$id"
      return 0
    }
  done
  return 1
}
menu_shows() { menu=$(tray_menu); }
menu_gone() { ! menu_shows; }
active_is() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' || true)
  [[ -n $active ]] && (($1 == active))
}
logged() { grep -qsF -- "$1" "$log"; }

# A PNG file whose header gives a size within the bounds.
check_png() {
  local file=$1 min_w=$2 max_w=$3 min_h=$4 max_h=$5 signature w h
  [[ -s $file ]] || fail "no screenshot $file"
  signature=$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')
  [[ $signature == 89504e470d0a1a0a ]] || fail "$file is not a PNG file"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$file")
  ((w >= min_w && w <= max_w && h >= min_h && h <= max_h)) ||
    fail "$file is ${w}x$h, not within ${min_w}-${max_w} x ${min_h}-$max_h"
  echo "screenshot ${file##*/}: ${w}x$h"
}
shot() { "$probe" screenshot "$artefacts/$1" "$2" || fail "cannot take $1"; }

# Each click on the tray icon lands on another quarter of it, so that two in
# quick succession are not taken for a double click.
clicks=0
open_tray_menu() {
  wait_for "the tray menu is closed" menu_gone
  clicks=$((clicks + 1))
  "$probe" click "$tray" 3 $((clicks % 2 * 3 + 1))
  wait_for "the tray menu opens" menu_shows
}
# Walks the open menu down to its Nth entry and takes it.
choose() {
  local keys=()
  for _ in $(seq "$1"); do keys+=(Down); done
  "$probe" key "${keys[@]}" Return
}

trayer --expand false --width 10 --height 24 >/dev/null 2>&1 &
trayer_pid=$!
pids+=("$trayer_pid")
wait_for "the tray host starts" panel_up

# The sample program folder reads COM3: a simulated reader there sends one
# failed read as soon as korvane opens it, and then stays plugged in.
"$reader_sim" --linger 600000 "$samples/messages/failed-read.txt" >"$work/reader.out" 2>&1 &
pids+=($!)
has_port() { [[ -s $work/reader.out ]]; }
wait_for "reader-sim's port" has_port
echo "COM3=$(head -1 "$work/reader.out")" >"$work/ports"
export KORVANE_PORT_MAP=$work/ports
program=$work/program
cp -r "$samples/program-folder" "$program"
sys=$work/sys
mkdir -p "$sys/bus/usb/devices"

(cd "$program" && exec "$korvane" --sysfs "$sys") >"$work/korvane.out" 2>&1 &
korvane_pid=$!
pids+=("$korvane_pid")
tray_found() { tray=$(tray_icon); }
wait_for "the tray icon shows in the tray" tray_found
main_hidden() { ! shows "Korvane             "; }
wait_for "the main window hides into the tray" main_hidden
"$probe" wait-tray-state "$tray" normal || fail "the tray icon is not the normal one at start"
echo "tray icon: normal at start"

# The reader is plugged in: "Device Connected!", then its failed read.
"$probe" wait-tray-state "$tray" error >"$work/error-state.out" 2>&1 &
error_watch=$!
plug_known_reader "$sys"
popup_found() { popup=$(popup_in); }
wait_for "a popup slides in" popup_found
shot tray-popup.png "$popup"
wait "$error_watch" || fail "the tray icon never showed the error state: $(cat "$work/error-state.out")"
logged "shown: Status: Reading error!" || fail "the error icon without the reading error"
echo "tray icon: error after the failed read"
"$probe" wait-tray-state "$tray" normal || fail "the tray icon stays in the error state"
echo "tray icon: normal once the error has been shown"

unplug_known_reader "$sys"
"$probe" wait-tray-state "$tray" warning || fail "no warning icon for an unplugged reader"
logged "shown: Status: Disconnected" || fail "the warning icon without the status"
echo "tray icon: warning once the reader is unplugged"

# "Open" with the main window hidden opens the compact window; a second
# "Open" closes it again.
for round in open close; do
  open_tray_menu
  [[ $round == open ]] && shot tray-menu.png "$menu"
  choose 1
  wait_for "the tray menu closes" menu_gone
  if [[ $round == open ]]; then
    wait_for "Open opens the compact window" found_titled compact Korvane
    shot tray-compact.png "$compact"
  else
    wait_for "a second Open closes the compact window" gone Korvane
  fi
done
echo "tray menu: Open"

open_tray_menu
choose 2
wait_for "the About box" found_titled about "About Korvane"
wait_for "the About box has the focus" active_is "$about"
logged "About Korvane: Korvane v2.1.6.5" || fail "the About box does not name the version"
shot tray-about.png "$about"
"$probe" key Return
wait_for "the About box closes" gone "About Korvane"
echo "tray menu: About shows Korvane v2.1.6.5"

# A second start is refused, with or without a file to open, and the first
# one runs on.
refusals=0
for argument in "" guests.txt; do
  (cd "$program" && exec "$korvane" --sysfs "$sys" ${argument:+"$argument"}) \
    >"$work/korvane-second.out" 2>&1 &
  second_pid=$!
  pids+=("$second_pid")
  wait_for "the second start's message box" found_titled refusal Korvane
  wait_for "the message box has the focus" active_is "$refusal"
  refusals=$((refusals + 1))
  said() { (($(grep -c "Korvane: Another instance of the program is running" "$log") == refusals)); }
  said || fail "the message box does not say another instance runs"
  [[ -z $argument ]] && shot tray-second-instance.png "$refusal"
  "$probe" key Return
  status=0
  wait "$second_pid" || status=$?
  ((status == 0)) || fail "the second start ${argument:+with $argument }ended with status $status"
  kill -0 "$korvane_pid" || fail "the first instance ended too"
  wait_for "the message box closes" gone Korvane
  echo "second start${argument:+ with $argument}: refused with a message box, status 0"
done

open_tray_menu
choose 3
wait_for "the question Terminate Program?" found_titled question Korvane
wait_for "the question has the focus" active_is "$question"
logged "Korvane: Terminate Program?" || fail "the question is not Terminate Program?"
"$probe" key Return
status=0
wait "$korvane_pid" || status=$?
((status == 0)) || fail "Exit ended korvane with status $status"
echo "tray menu: Exit ends korvane with status 0"
# The X server gives the ids of korvane's windows out again.
tray=

# Without a tray the main window stays on screen: its picture.
kill "$trayer_pid"
wait "$trayer_pid" 2>/dev/null || true
wait_for "the tray host ends" eval '! panel_up'
(cd "$program" && exec "$korvane" --sysfs "$sys") >"$work/korvane-third.out" 2>&1 &
pids+=($!)
wait_for "the main window shows" found_titled main "Korvane             "
wait_for "the main window has the focus" active_is "$main"
shot tray-main-window.png "$main"

check_png "$artefacts/tray-popup.png" 204 204 118 118
check_png "$artefacts/tray-menu.png" 40 400 40 300
check_png "$artefacts/tray-about.png" 150 800 50 400
check_png "$artefacts/tray-second-instance.png" 150 800 60 400
check_png "$artefacts/tray-main-window.png" 400 1280 300 800
