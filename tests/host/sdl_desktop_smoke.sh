#!/usr/bin/env bash
# The window's desktop conventions under Xvfb, as a user meets them: the
# title, the icon and the class that tie it to its menu entry; F12 writes a
# screenshot into the pictures folder without the program seeing a key;
# full screen (with no window manager to answer), switched to or started in,
# covers the display; in it, after it and after every resize, the picture
# fills the window at the largest whole scale, centred; a resized window is remembered in the host's config file and the
# next start opens at that size.
#   sdl_desktop_smoke.sh VKSMOKE WORK_DIR ICON_BUILT(yes|no)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vksmoke=$1
work=$2
icon_built=$3

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/pictures" "$work/config"
cd "$work"
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" SDL_AUDIODRIVER=dummy

fail() {
  echo "FAIL: $*"
  [[ -f smoke.err ]] && sed 's/^/vksmoke: /' smoke.err
  exit 1
}
source "$here/../support/xvfb_session.sh"
start_xvfb 1600x1200x24

start() { launch_in_window smoke.out smoke.err "$vksmoke" "$@"; }
size_is() { find_window && [[ $WIDTH == "$1" && $HEIGHT == "$2" ]]; }
# vksmoke leaves the pattern on a key and the message on another.
leave() {
  x_client xdotool key --window "$window" space >/dev/null 2>&1 || true
  wait_for 50 grep -q "ended by" smoke.err || fail "the key did not end the pattern"
  x_client xdotool key --window "$window" Return >/dev/null 2>&1 || true
  local status=0
  wait "$window_pid" || status=$?
  forget "$window_pid"
  [[ $status == 0 ]] || fail "vksmoke exited with $status"
}
# Bank 0's red on the screen: the pattern is drawn.
pattern_shown() {
  x_client /usr/bin/import -window root screen.png >/dev/null &&
    [[ $(/usr/bin/convert screen.png -format "%[hex:p{$((X + 10)),$((Y + 10))}]" info:) == FF0000* ]]
}
# The host says so once the file is complete.
shot_written() { grep -q "screenshot saved as" smoke.err && compgen -G "pictures/vk04-*.png" >/dev/null; }

start --scale 1
wait_for 50 size_is 640 480 || fail "the window is ${WIDTH}x$HEIGHT"
[[ $(x_client xdotool search --classname '^vk04$') == *"$window"* ]] ||
  fail "the window's class is not vk04, the menu entry's name"
if [[ $icon_built == yes ]]; then
  [[ $(x_client xprop -id "$window" _NET_WM_ICON | head -n 1) == *"Icon (64 x 64)"* ]] ||
    fail "the window has no 64 x 64 icon"
else
  echo "built without rsvg-convert: no window icon to look for"
fi
wait_for 100 pattern_shown || fail "the pattern never showed"
x_client xdotool key --window "$window" F12 || fail "cannot press F12"
wait_for 50 shot_written || fail "F12 wrote no screenshot"
shot=$(compgen -G "pictures/vk04-*.png")
[[ $shot =~ ^pictures/vk04-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "the screenshot is called $shot"
[[ $(/usr/bin/identify -format '%wx%h' "$shot") == 640x480 ]] || fail "the screenshot is not 640 x 480"
[[ $(/usr/bin/convert "$shot" -format '%[hex:p{10,10}]' info:) == FF0000* ]] || fail "the screenshot lacks bank 0's red"
grep -q "ended by" smoke.err && fail "F12 reached the program"
echo "F12 wrote $shot, and the program saw no key"

# The pattern as the 640 x 480 window shows it, against what the window shows
# later, at scale 2 or centred in a larger window.
window_shot() { x_client /usr/bin/import -window "$window" "$1" >/dev/null; }
window_shot windowed.png || fail "cannot take the window's picture"
/usr/bin/convert windowed.png -scale 200% doubled.png
shows() {  # picture WxH+x+y: that part of the window is the picture
  window_shot shown.png && /usr/bin/convert shown.png -crop "$2" +repage part.png && same_pixels "$1" part.png
}
windowed_at="$X,$Y"
# The display is 1600 x 1200: the picture at scale 2 in the middle of it.
in_full_screen() { size_is 1600 1200 && [[ $X == 0 && $Y == 0 ]]; }
x_client xdotool key --window "$window" alt+Return >/dev/null || fail "cannot press Alt+Enter"
wait_for 50 in_full_screen || fail "full screen is a ${WIDTH}x$HEIGHT window at $X,$Y"
wait_for 50 shows doubled.png 1280x960+160+120 || fail "full screen does not centre the picture at scale 2"
x_client xdotool key --window "$window" alt+Return >/dev/null || fail "cannot press Alt+Enter"
wait_for 50 size_is 640 480 || fail "after full screen and back the window is ${WIDTH}x$HEIGHT"
[[ "$X,$Y" == "$windowed_at" ]] || fail "after full screen and back the window is at $X,$Y, not $windowed_at"
wait_for 50 shows windowed.png 640x480+0+0 || fail "after full screen and back the picture does not fill the window"
x_client xdotool windowsize "$window" 1280 960 || fail "cannot resize the window"
wait_for 50 size_is 1280 960 || fail "the window did not take 1280 x 960"
wait_for 50 shows doubled.png 1280x960+0+0 || fail "a 1280 x 960 window does not show the picture at scale 2"
echo "full screen and back, and a window twice the size, show the whole picture"

x_client xdotool windowsize "$window" 1000 800 || fail "cannot resize the window"
wait_for 50 size_is 1000 800 || fail "the window did not take 1000 x 800"
wait_for 50 shows windowed.png 640x480+180+160 || fail "a 1000 x 800 window does not centre the picture"
leave
grep -q '"width": 1000' config/vk04/host.json && grep -q '"height": 800' config/vk04/host.json ||
  fail "host.json holds: $(cat config/vk04/host.json 2>/dev/null)"

start
wait_for 50 size_is 1000 800 || fail "the second start opened at ${WIDTH}x$HEIGHT"
leave
echo "a 1000 x 800 window was remembered and opened again"

start --fullscreen
wait_for 50 in_full_screen || fail "--fullscreen opened a ${WIDTH}x$HEIGHT window at $X,$Y"
wait_for 50 shows doubled.png 1280x960+160+120 || fail "--fullscreen does not centre the picture at scale 2"
leave
echo "full screen, switched to and started in, covers the display with the picture in its middle"
