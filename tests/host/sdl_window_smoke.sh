#!/usr/bin/env bash
# vksmoke in a real SDL window under Xvfb, seen as a user sees it: at scales
# 1 and 2 the window has exactly 640 x 480 times the scale client pixels and
# the screenshot shows all five banks and the marker in the palette's exact
# colours, whole blocks of them; a click or a key ends the pattern, a key the
# message, closing the window the program, and it exits 0. A window that
# another client destroys ends the program the same way.
#   sdl_window_smoke.sh VKSMOKE WORK_DIR CLOSE_WINDOW
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vksmoke=$1
work=$2
close_window=$3

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
  echo "FAIL: $*"
  [[ -f smoke.err ]] && sed 's/^/vksmoke: /' smoke.err
  exit 1
}
source "$here/../support/xvfb_session.sh"
start_xvfb 1600x1200x24

# Pixels of the window, logical (x, y), as RRGGBB.
declare -A expected=(
  ["10,10"]=FF0000     # bank 0
  ["255,102"]=FF0000   # bank 0's last byte
  ["256,102"]=00FF00   # bank 1's first
  ["10,150"]=00FF00    # bank 1
  ["10,250"]=0000FF    # bank 2
  ["10,350"]=FFFF00    # bank 3
  ["10,450"]=FF00FF    # bank 4
  ["639,479"]=FF00FF   # the last pixel
  ["320,5"]=FFFFFF     # the marker, in bank 0
  ["320,470"]=FFFFFF   # and in bank 4
  ["321,470"]=FF00FF
)
points=("${!expected[@]}")

# Screenshot; `got` receives the colours at each point's first and last
# pixel of its scale x scale block.
take_shot() {
  find_window || return 1
  local format="" p x y last=$((scale - 1))
  for p in "${points[@]}"; do
    x=$((X + scale * ${p%,*}))
    y=$((Y + scale * ${p#*,}))
    format+="%[hex:p{$x,$y}] %[hex:p{$((x + last)),$((y + last))}] "
  done
  x_client /usr/bin/import -window root shot.png >/dev/null || return 1
  read -r -a got <<<"$(/usr/bin/convert shot.png -format "$format" info:)"
}
pattern_shown() { take_shot && [[ ${got[0]:0:6} == "${expected[${points[0]}]}" ]]; }

# Starts vksmoke at scale $1 and checks the window's size and every point of
# the pattern.
start_and_check_pattern() {
  scale=$1
  launch_in_window smoke.out smoke.err "$vksmoke" --scale "$scale"
  [[ $WIDTH == $((640 * scale)) && $HEIGHT == $((480 * scale)) ]] ||
    fail "window at scale $scale is ${WIDTH}x$HEIGHT"
  wait_for 100 pattern_shown || fail "the pattern never showed at scale $scale"
  # Let a second frame settle, then compare every point.
  sleep 0.2
  take_shot || fail "no screenshot"
  for i in "${!points[@]}"; do
    p=${points[$i]}
    for corner in 0 1; do
      got_here=${got[$((2 * i + corner))]:0:6}
      [[ $got_here == "${expected[$p]}" ]] || fail "scale $scale: pixel ($p) is $got_here, expected ${expected[$p]}"
    done
  done
  echo "scale $scale: a ${WIDTH}x$HEIGHT window, all five banks and the marker in their colours"
}
# vksmoke leaves on a key press, so the release may find its window gone.
press() { x_client xdotool key --window "$window" "$1" >/dev/null 2>&1 || true; }
message_shown() { grep -q "ended by $1" smoke.err; }
ended_with_zero() {
  local status=0
  wait "$window_pid" || status=$?
  forget "$window_pid"
  [[ $status == 0 ]] || fail "vksmoke exited with $status"
}

start_and_check_pattern 1
x_client xdotool mousemove --window "$window" 100 100 click 1 || fail "cannot click"
wait_for 50 message_shown "a click" || fail "the click did not end the pattern"
press Return
ended_with_zero
echo "a click ended the pattern, a key the message, exit 0"

start_and_check_pattern 2
press space
wait_for 50 message_shown "a key" || fail "the key did not end the pattern"
press Return
ended_with_zero
echo "at scale 2 too"

start_and_check_pattern 1
x_client "$close_window" "$window" || fail "cannot ask the window to close"
wait_for 20 eval '! kill -0 "$window_pid" 2>/dev/null' || fail "closing the window did not end vksmoke"
ended_with_zero
echo "closing the window ended it, exit 0"

start_and_check_pattern 1
x_client xdotool windowclose "$window" >/dev/null || fail "cannot destroy the window"
wait_for 50 eval '! kill -0 "$window_pid" 2>/dev/null' || fail "the destroyed window did not end vksmoke"
ended_with_zero
if grep -q 'X Error' smoke.err; then fail "Xlib's default error handler ended vksmoke"; fi
echo "a window destroyed by another client ended it in order, exit 0"
