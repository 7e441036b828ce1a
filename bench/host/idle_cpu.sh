#!/usr/bin/env bash
# How busy the window host keeps one core while the guest polls for input:
# vksmoke's pattern screen in a real window under Xvfb, measured from the
# process's CPU time over a few seconds. Fails above the goal.
#   idle_cpu.sh VKSMOKE [SECONDS] [GOAL_PERCENT]
set -euo pipefail
vksmoke=$1
seconds=${2:-4}
goal=${3:-10}

command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
work=$(mktemp -d)
xvfb_pid=""
smoke_pid=""
cleanup() {
  [[ -n $smoke_pid ]] && kill "$smoke_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"

XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$vksmoke" --scale 1 >/dev/null 2>&1 &
smoke_pid=$!
sleep 1  # past the start-up
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$smoke_pid/stat"; }
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
percent=$(((after - before) * 100 / ($(getconf CLK_TCK) * seconds)))
echo "vksmoke polling in a window: ${percent}% of one core (goal: at most ${goal}%)"
((percent <= goal))
