#!/usr/bin/env bash
# The magazine in a real window under Xvfb, measured from outside through
# the host's frame trace (--trace-frames): a few starts up to the splash
# picture, then one run through the title picture, an idle spell in the
# menu, a storm of page turns with the music playing (SDL's disk audio
# driver paces the sound as a device would), a row of article openings and
# the exit button. Prints the figures with their goals (trace_report.mjs).
#   window_report.sh MAGAZINE_EXE WORK_DIR [IDLE_SECONDS]
set -euo pipefail
exe=$(readlink -f "$1")
work=$2
idle_seconds=${3:-10}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

rm -rf "$work"
mkdir -p "$work/folder" "$work/config"
work=$(cd "$work" && pwd)
fail() {
  echo "window report: $*"
  [[ -s $work/magazine.err ]] && sed 's/^/magazine: /' "$work/magazine.err"
  exit 1
}
# shellcheck source=../../tests/support/xvfb_session.sh
source "$root/tests/support/xvfb_session.sh"

# The first run, headless: music on a Sound Blaster Pro at 220h, IRQ 5,
# 44,100 Hz, and the VESA method; it leaves the settings and both modules.
cd "$work/folder"
cp "$exe" "VK#04.EXE"
printf 'key i\nwait 30\nkey 6\nwait 10\nkey 2\nwait 10\nkey 1\nwait 10\nkey c\nwait 30\nkey esc\nwait 30\n' >"$work/first.vks"
./VK#04.EXE --headless --script "$work/first.vks" >/dev/null 2>&1 || fail "the first run failed"

start_xvfb 1024x768x24
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }
# Starts the magazine with trace $1 and waits for its window; `magazine`
# is its pid, `started_us` the wall clock just before.
launch() {
  started_us=$(now_us)
  launch_in_window "$work/magazine.out" "$work/magazine.err" env XDG_CONFIG_HOME="$work/config" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" ./VK#04.EXE --scale 1 --trace-frames "$1"
  magazine=$window_pid
}
splash_shown() { grep -q ' frame 640x480 [0-9a-f]* [0-9a-f]* lit ' "$1" 2>/dev/null; }
phase() { echo "$1 $(now_us)" >>"$work/phases"; }
held_click() {  # x y button hold
  x_client xdotool mousemove --window "$window" "$1" "$2" >/dev/null
  sleep 0.1
  x_client xdotool mousedown "$3" >/dev/null
  sleep "$4"
  x_client xdotool mouseup "$3" >/dev/null
}
peak_kb=0
sample_peak() {
  local kb
  kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$magazine/status" 2>/dev/null) || return 0
  [[ -n $kb ]] && ((kb > peak_kb)) && peak_kb=$kb
  return 0
}

# Start to the splash picture, five times.
: >"$work/starts"
for run in 1 2 3 4 5; do
  launch "$work/start$run.trace"
  wait_for 150 splash_shown "$work/start$run.trace" || fail "start $run: no splash picture"
  echo "$started_us $work/start$run.trace" >>"$work/starts"
  stop "$magazine"
  forget "$magazine"
done

# The long run.
rm -f "$work/audio.raw"
launch "$work/run.trace"
wait_for 150 splash_shown "$work/run.trace" || fail "no splash picture"
held_click 320 240 1 0.5 # the splash looks at the buttons every 23 retraces
sleep 3
phase title
held_click 320 240 1 0.05
sleep 3
phase idle
ticks() { awk '{ print $14 + $15 }' "/proc/$magazine/stat"; }
before=$(ticks)
sleep "$idle_seconds"
after=$(ticks)
echo "$(((after - before) * 1000 / ($(getconf CLK_TCK) * idle_seconds)))" >"$work/idle_permille"
phase storm
for turn in $(seq 1 40); do
  if ((turn % 2)); then x=142; else x=57; fi # next, then previous
  held_click "$x" 440 1 0.04
  sleep 0.15
done
sleep 0.5
phase articles
for open in $(seq 1 15); do
  held_click $((100 + open % 2 * 4)) 293 1 0.04 # Előszó, with a picture
  sleep 0.6
  x_client xdotool key --window "$window" Escape >/dev/null
  sleep 0.6
done
phase exit
held_click 567 440 1 0.05
sleep 1 # into the closing picture; the high-water mark only grows
sample_peak
wait_for 150 bash -c "! kill -0 $magazine 2>/dev/null" || fail "still running after the exit button"
status=0
wait "$magazine" || status=$?
forget "$magazine"
((status == 0)) || fail "the run ended with $status"
# Zero underruns count only when the music played.
[[ -s $work/audio.raw ]] || fail "the run played no sound"

node "$here/trace_report.mjs" "$work" "$peak_kb" "$root/src/display/fades.h"
