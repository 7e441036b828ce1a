#!/usr/bin/env bash
# The magazine in a real SDL window under Xvfb, driven with xdotool as a user
# would: through the opening pictures to page 01/03, a right click on the
# next-page button to 03/03, and out through the exit button with code 0.
# Each screen is checked against what the headless host shows at the same
# point of the same journey.
#   sdl_menu_journey.sh MAGAZINE_FOLDER WORK_DIR
set -euo pipefail
folder=$(cd "$1" && pwd)
work=$2

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is not installed: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/headless" "$work/window"
cd "$work"

xvfb_pid=""
magazine_pid=""
cleanup() {
  [[ -n $magazine_pid ]] && kill "$magazine_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [[ -f window/magazine.err ]] && sed 's/^/magazine: /' window/magazine.err
  exit 1
}

wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Both runs start from the same folder: the program, and settings for the
# VESA method without music, so that no first-run setup comes first.
for run in headless window; do
  cp "$folder/VK#04.EXE" "$run/"
  printf '\x00\x00\x01\x02\x4f\x02\x4f\x02\x4f\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$run/VELKOR#4.CFG"
done

cat >headless/journey.txt <<'SCRIPT'
wait 100
down left
wait 30
up left
wait 300
snapshot title
click left 320 240
wait 200
snapshot page1
click right 150 450
wait 60
snapshot page3
click left 570 450
wait 400
SCRIPT
(cd headless && ./VK#04.EXE --headless --script journey.txt --snapshots . >/dev/null 2>&1) ||
  fail "the headless run failed"
for shot in title page1 page3; do [[ -f headless/$shot.png ]] || fail "no headless $shot"; done

# The regions a screen is compared in: the whole picture, and for the menu
# the header line with its page counter and the left column of titles,
# away from wherever the pointer is.
declare -A regions=(
  [title]="640x480+0+0"
  [page1]="312x16+152+80 248x320+32+96"
  [page3]="312x16+152+80 248x320+32+96"
)

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>xvfb.log &
xvfb_pid=$!
wait_for 100 test -s display || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 display)"

cd window
SDL_AUDIODRIVER=dummy ./VK#04.EXE --scale 1 >magazine.out 2>magazine.err &
magazine_pid=$!
cd ..
find_window() { window=$(xdotool search --name '^VELKOR DISK NEWS#04$' 2>/dev/null | head -n1) && [[ -n $window ]]; }
wait_for 100 find_window || fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Whether the window shows what the headless run showed as $1, region by region.
shows() {
  /usr/bin/import -window root window/shot.png 2>/dev/null || return 1
  local region
  for region in ${regions[$1]}; do
    local size=${region%%+*} offset=${region#*+}
    local x=${offset%+*} y=${offset#*+}
    /usr/bin/convert window/shot.png -crop "${size}+$((X + x))+$((Y + y))" +repage window/got.png
    /usr/bin/convert "headless/$1.png" -crop "${size}+${x}+${y}" +repage window/want.png
    local differing
    differing=$(/usr/bin/compare -metric AE window/got.png window/want.png null: 2>&1) || true
    [[ $differing == 0 ]] || return 1
  done
}
# A press held long enough for the opening picture, which looks at the
# buttons only every 23 retraces.
click() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown "$3"
  sleep 0.6
  xdotool mouseup "$3"
}

sleep 1.5
click 320 240 1
wait_for 150 shows title || fail "the title picture never showed as headless"
echo "the title picture, as headless"
click 320 240 1
wait_for 100 shows page1 || fail "page 01/03 never showed as headless"
echo "page 01/03, as headless"
click 150 450 3
wait_for 50 shows page3 || fail "a right click on next did not show page 03/03"
echo "a right click on next: page 03/03, as headless"
click 570 450 1
status=0
wait_for 100 bash -c "! kill -0 $magazine_pid 2>/dev/null" || fail "still running after the exit button"
wait "$magazine_pid" || status=$?
magazine_pid=""
[[ $status == 0 ]] || fail "exit code $status after the exit button"
echo "the exit button: closing picture, exit code 0"
