#!/usr/bin/env bash
# The magazine's CPU use while it waits in the menu, on the SDL host under
# Xvfb: the process's user and system time over a stretch of wall time, as a
# share of one core. The goal is under 3 %.
#   scripts/bench-menu-idle.sh [seconds, default 10]
# Builds the demo issue's folder in the usual build folder (VK_BUILD_DIR),
# starts it with settings for the VESA method without music, clicks through
# the opening pictures and measures once the menu is up.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_BUILD_DIR:-$root/build}"
seconds="${1:-10}"
goal_percent=3

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vk_issue_folder >/dev/null

work="$build/menu-idle-bench"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cp "$build/issue/VK04/VK#04.EXE" .
printf '\x00\x00\x01\x02\x4f\x02\x4f\x02\x4f\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"VELKOR#4.CFG"

xvfb_pid=""
magazine_pid=""
cleanup() {
  [[ -n $magazine_pid ]] && kill "$magazine_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>xvfb.log &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s display ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 display)"

SDL_AUDIODRIVER=dummy ./VK#04.EXE --scale 1 >magazine.out 2>magazine.err &
magazine_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^VELKOR DISK NEWS#04$' 2>/dev/null | head -n1) && [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "no window" >&2; exit 1; }

click() {
  xdotool mousemove --window "$window" 320 240 mousedown 1
  sleep 0.6
  xdotool mouseup 1
}
# The opening picture ends on a held button, the title picture on a click;
# then the menu fades in.
sleep 1.5
click
sleep 2
click
sleep 2

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$magazine_pid/stat"; }
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks)
end_ns=$(date +%s%N)

awk -v ticks=$((after - before)) -v hz="$ticks_per_second" -v ns=$((end_ns - start_ns)) -v goal=$goal_percent '
  BEGIN {
    percent = 100 * (ticks / hz) / (ns / 1e9)
    printf "menu idle: %.2f %% of one core over %.1f s (goal: under %d %%)\n", percent, ns / 1e9, goal
    exit percent < goal ? 0 : 1
  }'
