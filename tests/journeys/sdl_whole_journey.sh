#!/usr/bin/env bash
# The whole magazine in a real SDL window under Xvfb, driven with xdotool as
# a user would, with the sound captured through SDL's disk driver: the first
# run in an empty folder (I, the sound setup, the chipset menu), the opening
# pictures, the three menu pages, an article with a picture read to its end
# and left, the music menu from the viewer (module 2) and from the menu (off,
# module 1), a gallery picture, save mode writing a picture and an article,
# the crew picture and the exit button; then a second start that goes
# straight to the pictures and the menu. The demo issue has no file entry.
#
# The journey is written once (journey, in whole_journey_steps.sh) and
# taken twice: first headless, where each check becomes a snapshot, then in
# the window, where each check waits for the window to show what the
# snapshot shows.
#   sdl_whole_journey.sh MAGAZINE_FOLDER WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=$(cd "$1" && pwd)
work=$2

rm -rf "$work"
mkdir -p "$work/headless" "$work/window"
work=$(cd "$work" && pwd)
cd "$work"

fail() {
  echo "FAIL: $*"
  [[ -f window/magazine.err ]] && sed 's/^/magazine: /' window/magazine.err
  exit 1
}
source "$here/../support/xvfb_session.sh"
source "$here/whole_journey_steps.sh"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool is not installed: skipped"
  exit 77
fi

# xdotool's names for the script's keys.
declare -A keysyms=([esc]=Escape [enter]=Return)

# --- The steps, each as the headless script line and as the window action.
# A step's wait is in retraces, virtual ones headless, real ones in the
# window, so that the pointer moves after the screen has settled in both.
pass=""
sleep_retraces() { sleep "$(awk -v r="$1" 'BEGIN { print r / 60 }')"; }
key() {  # NAME [HEADLESS_WAIT]
  if [[ $pass == headless ]]; then
    printf 'key %s\nwait %s\n' "$1" "${2:-30}" >>headless/journey.vks
  else
    x_client xdotool key --window "$window" "${keysyms[$1]:-$1}" >/dev/null || fail "cannot press $1"
    sleep_retraces "${2:-30}"
  fi
}
move() {  # X Y
  if [[ $pass == headless ]]; then
    printf 'move %s %s\nwait 2\n' "$1" "$2" >>headless/journey.vks
  else
    x_client xdotool mousemove --window "$window" "$1" "$2" >/dev/null || fail "cannot move the pointer"
    sleep 0.2
  fi
}
# A press held for HOLD retraces (the opening picture looks at the buttons
# only every 23), then the release and WAIT retraces.
click() {  # X Y [left|right] [HOLD] [WAIT]
  local button=${3:-left} hold=${4:-2} after=${5:-30}
  if [[ $pass == headless ]]; then
    printf 'move %s %s\nwait 2\ndown %s\nwait %s\nup %s\nwait %s\n' "$1" "$2" "$button" "$hold" "$button" \
      "$after" >>headless/journey.vks
  else
    local number=1
    [[ $button == right ]] && number=3
    move "$1" "$2"
    x_client xdotool mousedown "$number" >/dev/null || fail "cannot press the $button button"
    sleep_retraces $((hold + 1))
    x_client xdotool mouseup "$number" >/dev/null || fail "cannot release the $button button"
    sleep_retraces "$after"
  fi
}
# The screen as NAME, compared in REGIONS, after WAIT retraces headless.
check() {  # NAME REGIONS WAIT
  if [[ $pass == headless ]]; then
    printf 'wait %s\nsnapshot %s\n' "$3" "$1" >>headless/journey.vks
    regions[$1]=$2
  else
    wait_for 150 shows "$1" || fail "the window never showed $1 as the headless run did"
    echo "  $1"
  fi
}
pause() {  # SECONDS
  if [[ $pass == headless ]]; then
    printf 'wait %s\n' $(($1 * 60)) >>headless/journey.vks
  else
    sleep "$1"
  fi
}
# The sound captured so far, as window/NAME.raw. SDL's disk driver starts
# its file afresh whenever the player opens the device, at each module.
mark() {
  [[ $pass == window ]] || return 0
  cp window/audio.raw "window/$1.raw" 2>/dev/null || : >"window/$1.raw"
}

# --- Headless: the snapshots.
cp "$folder/VK#04.EXE" headless/
pass=headless
: >headless/journey.vks
journey
printf 'wait 400\n' >>headless/journey.vks
(cd headless && ./VK#04.EXE --headless --script journey.vks --snapshots . >run.out 2>run.err) ||
  fail "the headless run failed: $(cat headless/run.err)"

# --- The window.
shows() {
  find_window || return 1
  x_client /usr/bin/import -window root window/shot.png >/dev/null || return 1
  local region
  if [[ ${regions[$1]} == "$text" ]]; then
    /usr/bin/convert window/shot.png -crop "640x480+$X+$Y" +repage window/got.png
    /usr/bin/convert "headless/$1.png" -sample '640x480!' window/want.png
    same_pixels window/got.png window/want.png
    return
  fi
  for region in ${regions[$1]}; do
    region_matches window/shot.png "headless/$1.png" "$region" || return 1
  done
}
# The loudest sample of capture NAME from byte FROM on (16-bit samples).
loudest() {  # NAME [FROM]
  node -e '
    const [file, from] = process.argv.slice(1);
    const bytes = require("fs").readFileSync(file).subarray(Number(from) & ~1);
    let loudest = 0;
    for (let i = 0; i + 1 < bytes.length; i += 2) loudest = Math.max(loudest, Math.abs(bytes.readInt16LE(i)));
    console.log(loudest);' "window/$1.raw" "${2:-0}"
}

start_xvfb 1024x768x24
cp "$folder/VK#04.EXE" window/
cd window
launch_in_window magazine.out magazine.err env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/window/audio.raw" \
  ./VK#04.EXE --scale 1
cd ..
echo "the window, screen by screen as headless:"
pass=window
journey
status=0
wait_for 150 bash -c "! kill -0 $window_pid 2>/dev/null" || fail "still running after the exit button"
wait "$window_pid" || status=$?
forget "$window_pid"
((status == 0)) || fail "exit code $status after the exit button"
echo "the exit button: closing picture, exit code 0"

# What the journey wrote: the settings and modules of the first run, and
# the two saved pieces, as the headless run wrote them.
for file in "VELKOR#4.CFG" VELKORM1.MOD VELKORM2.MOD "VKTEXT#4.052" VKGFX104.PCX; do
  [[ -s window/$file ]] || fail "the window run wrote no $file"
  cmp -s "window/$file" "headless/$file" || fail "$file differs from the headless run's"
done
echo "settings, modules, VKTEXT#4.052 and VKGFX104.PCX written as headless"

# The sound: module 2 and module 1 heard, nothing while the music is off.
for playing in module2 module1; do
  level=$(loudest "$playing")
  ((level > 1000)) || fail "the capture is silent while $playing plays (loudest sample $level)"
done
level=$(loudest off-to "$(stat -c %s window/off-from.raw)")
((level == 0)) || fail "the capture is not silent while the music is off (loudest sample $level)"
cmp -s window/module1.raw window/module2.raw && fail "the two modules sound the same"
echo "the capture: both modules heard, silence while the music is off"

# The second start asks nothing: the opening pictures, the menu, the exit.
cd window
before=$(md5sum "VELKOR#4.CFG")
launch_in_window magazine2.out magazine.err env SDL_AUDIODRIVER=dummy ./VK#04.EXE --scale 1
cd ..
wait_for 150 shows splash || fail "the second start did not go straight to the splash picture"
click 320 240 left 30
wait_for 150 shows title || fail "the second start showed no title picture"
click 320 240
wait_for 150 shows page1 || fail "the second start did not reach the menu"
button 6
status=0
wait_for 150 bash -c "! kill -0 $window_pid 2>/dev/null" || fail "the second start kept running after the exit button"
wait "$window_pid" || status=$?
forget "$window_pid"
((status == 0)) || fail "the second start ended with $status"
[[ $(cd window && md5sum "VELKOR#4.CFG") == "$before" ]] || fail "the second start changed the settings"
echo "the second start: straight to the pictures and the menu, settings kept, exit code 0"
