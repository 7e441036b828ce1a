# Sourced by the scripts that drive the magazine in a real window: an Xvfb
# of their own, X clients that retry a refused connection, the window found
# by its title, and children stopped on exit. The caller sets `work` first.
#   start_xvfb                  DISPLAY set, or exit 77 without Xvfb/xdotool
#   wait_for TENTHS CMD...      CMD until it succeeds, up to TENTHS/10 s
#   x_client CMD...             an X client, again while it cannot connect
#   find_window                 `window`, X, Y, WIDTH, HEIGHT of the magazine
#   stop PID                    TERM, then KILL if it lingers
#   note_child PID              stopped at exit unless waited for before

children=()
note_child() { children+=("$1"); }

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
  children=()
}
trap stop_children EXIT

wait_for() {
  local tenths=$1 i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# This Xvfb now and then refuses a connection that follows another closely.
x_client() {
  local out try
  for ((try = 0; try < 20; try++)); do
    if out=$("$@" 2>&1); then
      printf '%s' "$out"
      return 0
    fi
    [[ $out == *"open display"* || $out == *"open X server"* || $out == *"no display"* ]] || {
      printf '%s\n' "$out" >&2
      return 1
    }
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb or xdotool is not installed: skipped"
    exit 77
  fi
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  note_child $!
  wait_for 100 test -s "$work/display" || {
    echo "Xvfb did not start"
    exit 1
  }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# SDL may replace its first window while it sets up the renderer, so this
# is asked afresh each time.
find_window() {
  window=$(x_client xdotool search --name '^VELKOR DISK NEWS#04$' | head -n1) && [[ -n $window ]] &&
    eval "$(x_client xdotool getwindowgeometry --shell "$window")"
}
