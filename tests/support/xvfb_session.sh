# Sourced by the tests that run a program in a real window under Xvfb. The
# sourcing script defines fail MESSAGE (it must exit); this gives it:
#   wait_for TENTHS CMD...      CMD until it succeeds, up to TENTHS / 10 s
#   x_client CMD...             an X client, again if the server refused it
#   start_xvfb WxHxD            a server of its own; sets DISPLAY
#   launch_in_window OUT ERR CMD...   CMD with SDL on that server, stdout to
#                               OUT, stderr to ERR, until its window is up;
#                               sets window_pid and what find_window sets
#   find_window                 window, and its X, Y, WIDTH, HEIGHT
#   forget PID                  a child that has been waited for
#   same_pixels A B             whether two pictures are equal pixel for pixel
#   region_matches SHOT WANT WxH+x+y   whether that region of the 640 x 480
#                               screen WANT shows in the window of SHOT, whose
#                               client area starts at X, Y
# Every child it starts is ended when the script exits.
#
# This Xvfb now and then refuses a connection that follows another closely
# (ECONNRESET, EAGAIN), and SDL opens the display twice in a row when it
# starts, so both are tried again. It also sometimes outlives a TERM.

children=()

# Ends child $1: TERM, and KILL if it lingers.
stop() {
  kill "$1" 2>/dev/null || return 0
  (sleep 2 && kill -KILL "$1" 2>/dev/null) &
  local killer=$!
  wait "$1" 2>/dev/null || true
  kill "$killer" 2>/dev/null || true
}
stop_children() {
  local i
  for ((i = ${#children[@]} - 1; i >= 0; i--)); do stop "${children[$i]}"; done
}
trap stop_children EXIT

forget() {
  local kept=() pid
  for pid in "${children[@]}"; do [[ $pid == "$1" ]] || kept+=("$pid"); done
  children=("${kept[@]}")
}

wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

x_client() {
  local out try
  for ((try = 0; try < 20; try++)); do
    if out=$("$@" 2>&1); then
      printf '%s' "$out"
      return 0
    fi
    [[ $out == *"open display"* || $out == *"open X server"* || $out == *"no display"* ]] || {
      [[ -z $out ]] || printf '%s\n' "$out" >&2
      return 1
    }
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$number_file" 2>/dev/null &
  children+=($!)
  wait_for 100 test -s "$number_file" || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$number_file")"
  export DISPLAY
  rm -f "$number_file"
}

find_window() {
  local found geometry
  found=$(x_client xdotool search --name '^VELKOR DISK NEWS#04$' | head -n1) && [[ -n $found ]] &&
    geometry=$(x_client xdotool getwindowgeometry --shell "$found" 2>/dev/null) && eval "$geometry" &&
    window=$found
}

same_pixels() {
  local differing
  differing=$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]]
}

region_matches() {
  local size=${3%%+*} offset=${3#*+}
  local x=${offset%+*} y=${offset#*+} dir
  dir=$(dirname "$1")
  /usr/bin/convert "$1" -crop "${size}+$((X + x))+$((Y + y))" +repage "$dir/got.png"
  /usr/bin/convert "$2" -crop "${size}+${x}+${y}" +repage "$dir/want.png"
  same_pixels "$dir/got.png" "$dir/want.png"
}

window_up_or_gone() { find_window || ! kill -0 "$window_pid" 2>/dev/null; }
launch_in_window() {
  local out=$1 err=$2 try
  shift 2
  for ((try = 0; try < 5; try++)); do
    window=""
    SDL_VIDEODRIVER=x11 "$@" >"$out" 2>"$err" &
    window_pid=$!
    children+=("$window_pid")
    wait_for 100 window_up_or_gone || fail "no window after 10 s"
    [[ -n $window ]] && return 0
    grep -q "cannot start SDL's video" "$err" || fail "the program ended without a window"
    wait "$window_pid" || true
    forget "$window_pid"
  done
  fail "SDL could not reach the display"
}
