#!/usr/bin/env bash
# The whole magazine on its web page in Debian's headless Chromium, the
# journey of the window's test (tests/journeys/whole_journey_steps.sh):
# first headless, where each check becomes a snapshot, then on the page,
# driven by whole_journey.mjs through playwright-core, where each check
# waits for the canvas to show what the snapshot shows. Then the files
# in the browser's storage, the sound in the page's audio graph, a reload
# that goes straight to the splash picture, a save that the full storage
# refuses, a file that is no issue refused and the fixture issue's file
# dropped on the page.
#   web_whole_journey.sh SITE_DIR FIXTURE_EXECUTABLE WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
site=$(cd "$1" && pwd)
fixture=$2
work=$3

if ! command -v chromium >/dev/null || [[ ! -d $here/node_modules/playwright-core ]]; then
  echo "chromium or playwright-core is not installed (scripts/install-deps.sh web): skipped"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/headless"
work=$(cd "$work" && pwd)

# The headless pass: the script, with each mark as a comment the page's
# driver reads, and the regions of each check.
source "$here/../journeys/whole_journey_steps.sh"
key() { printf 'key %s\nwait %s\n' "$1" "${2:-30}" >>"$work/headless/journey.vks"; }
move() { printf 'move %s %s\nwait 2\n' "$1" "$2" >>"$work/headless/journey.vks"; }
click() {
  local button=${3:-left} hold=${4:-2} after=${5:-30}
  printf 'move %s %s\nwait 2\ndown %s\nwait %s\nup %s\nwait %s\n' "$1" "$2" "$button" "$hold" "$button" \
    "$after" >>"$work/headless/journey.vks"
}
check() {
  printf 'wait %s\nsnapshot %s\n' "$3" "$1" >>"$work/headless/journey.vks"
  echo "$1 $2" >>"$work/headless/regions.txt"
}
pause() { printf 'wait %s\n' $(($1 * 60)) >>"$work/headless/journey.vks"; }
mark() { printf '# mark %s\n' "$1" >>"$work/headless/journey.vks"; }
: >"$work/headless/journey.vks"
: >"$work/headless/regions.txt"
journey
printf 'wait 400\n' >>"$work/headless/journey.vks"
cp "$site/VK#04.EXE" "$work/headless/"
(cd "$work/headless" && ./VK#04.EXE --headless --script journey.vks --snapshots . >run.out 2>run.err) || {
  echo "FAIL: the headless run failed: $(cat "$work/headless/run.err")"
  exit 1
}

# The fixture issue, started with the settings and modules the journey
# left: its splash, title and menu pictures.
mkdir -p "$work/fixture"
cp "$fixture" "$work/fixture/VK#04.EXE"
cp "$work/headless/VELKOR#4.CFG" "$work/headless/VELKORM1.MOD" "$work/headless/VELKORM2.MOD" "$work/fixture/"
printf '%s\n' 'wait 60' 'snapshot splash' 'move 320 240' 'wait 2' 'down left' 'wait 30' 'up left' 'wait 120' \
  'snapshot title' 'move 320 240' 'wait 2' 'down left' 'wait 2' 'up left' 'wait 150' 'snapshot menu' >"$work/fixture/fixture.vks"
(cd "$work/fixture" && ./VK#04.EXE --headless --script fixture.vks --snapshots . >run.out 2>run.err) || {
  echo "FAIL: the fixture's headless run failed: $(cat "$work/fixture/run.err")"
  exit 1
}

exec node "$here/whole_journey.mjs" "$site" "$work" "$work/fixture/VK#04.EXE"
