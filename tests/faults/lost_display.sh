#!/usr/bin/env bash
# The X server killed under the window, in the menu and in the first start
# once it has begun to unpack the modules: the run ends as a failure of the host does, with
# one line naming the lost display and code 3, no text of Xlib's, and every
# file written whole or not at all, no temporary left behind.
source "$(dirname "$0")/lib.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || skip "Xvfb or xdotool is not installed"
source "$(dirname "$0")/../support/xvfb_session.sh"
export SDL_AUDIODRIVER=dummy

# Starts the magazine in a window in `folder`, on an X server of its own.
start_in_window() {
  start_xvfb 1024x768x24
  xvfb_pid=${children[-1]}
  cd "$1"
  launch_in_window "$work/out" "$work/err" "$vk_exe" --scale 1
  cd "$work"
}
# Kills the X server and sees the run end as a host failure.
kill_display() {
  local display=$DISPLAY
  kill -KILL "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  forget "$xvfb_pid"
  wait_for 100 eval '! kill -0 "$window_pid" 2>/dev/null' || fail "still running 10 s after its display went"
  rc=0
  wait "$window_pid" || rc=$?
  forget "$window_pid"
  expect_exit 3
  # After what DOS printed, on a line of its own.
  [[ $(tail -n 1 "$work/err") == "lost the connection to the X display $display (its server ended or went away)" ]] ||
    fail "standard error does not end with the line of the lost display"
  if grep -q 'XIO' "$work/err"; then fail "Xlib's own handler reported the loss"; fi
  [[ -s $work/out ]] && fail "the program wrote to standard output"
  return 0
}

echo "- in the menu"
set_up_folder "$work/menu"
before=$(fingerprint "$work/menu")
start_in_window "$work/menu"
sleep 1
kill_display
expect_unchanged "$work/menu" "$before"

echo "- in the first start, once it has begun to unpack the modules"
read -r module1_offset module1_stored _ <<<"$(piece module1)"
read -r module2_offset module2_stored _ <<<"$(piece module2)"
unpacked_piece "$vk_exe" "$module1_offset" "$module1_stored" "$work/module1"
unpacked_piece "$vk_exe" "$module2_offset" "$module2_stored" "$work/module2"
mkdir "$work/first"
ln -s "$vk_exe" "$work/first/VK#04.EXE"
start_in_window "$work/first"
x_client xdotool key --window "$window" i >/dev/null || fail "cannot press i"
wait_for 100 eval 'compgen -G "$work/first/*.MOD" >/dev/null || compgen -G "$work/first/.*.tmp" >/dev/null' ||
  fail "the modules were never written"
kill_display
for module in 1 2; do
  file=$work/first/VELKORM$module.MOD
  [[ ! -e $file ]] || cmp -s "$file" "$work/module$module" || fail "VELKORM$module.MOD is not whole"
done
leftovers=$(find "$work/first" -name '.*.tmp')
[[ -z $leftovers ]] || fail "temporaries left: $leftovers"
echo "ok"
