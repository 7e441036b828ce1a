#!/usr/bin/env bash
# The magazine in a real SDL window under Xvfb, driven with xdotool as a user
# would: through the opening pictures to page 01/03, a right click on the
# next-page button to 03/03, and out through the exit button with code 0.
# Each screen is checked against what the headless host shows at the same
# point of the same journey.
#   sdl_menu_journey.sh MAGAZINE_FOLDER WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(cd "$1" && pwd)
work=$2

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is not installed: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/headless" "$work/window"
cd "$work"

fail() {
  echo "FAIL: $*"
  [[ -f window/magazine.err ]] && sed 's/^/magazine: /' window/magazine.err
  exit 1
}
source "$here/../support/xvfb_session.sh"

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

start_xvfb 1024x768x24
cd window
SDL_AUDIODRIVER=dummy launch_in_window magazine.out magazine.err ./VK#04.EXE --scale 1
cd ..

# Whether the window shows what the headless run showed as $1, region by region.
shows() {
  find_window || return 1  # SDL may have replaced its first window
  x_client /usr/bin/import -window root window/shot.png >/dev/null || return 1
  local region
  for region in ${regions[$1]}; do
    region_matches window/shot.png "headless/$1.png" "$region" || return 1
  done
}
# A press held long enough for the opening picture, which looks at the
# buttons only every 23 retraces.
click() {
  x_client xdotool mousemove --window "$window" "$1" "$2" || fail "cannot move the pointer"
  sleep 0.2
  x_client xdotool mousedown "$3" || fail "cannot press button $3"
  sleep 0.6
  x_client xdotool mouseup "$3" || fail "cannot release button $3"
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
wait_for 100 bash -c "! kill -0 $window_pid 2>/dev/null" || fail "still running after the exit button"
wait "$window_pid" || status=$?
forget "$window_pid"
[[ $status == 0 ]] || fail "exit code $status after the exit button"
echo "the exit button: closing picture, exit code 0"
