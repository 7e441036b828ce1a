#!/usr/bin/env bash
# Scripts far larger than a person writes: the host holds one in memory in
# proportion to its size, and a script too large for the memory it may have
# ends the run with a line that says so.
source "$(dirname "$0")/lib.sh"
command -v /usr/bin/time >/dev/null || skip "GNU time is not installed"

set_up_folder "$work/folder"
megabytes=8
# Kilobytes of peak resident memory of a run that quits at once after
# parsing `script`.
peak_kb() {
  printf 'quit\n' >"$work/script.vks"
  cat "$1" >>"$work/script.vks"
  (cd "$work/folder" && /usr/bin/time -f %M -o "$work/peak" "$vk_exe" --headless --script "$work/script.vks" \
    >/dev/null 2>"$work/err") || fail "the run failed"
  cat "$work/peak"
}
: >"$work/empty"
base=$(peak_kb "$work/empty")
line=$(printf 'type %075d' 0)
# Whole lines, `megabytes` of them.
lines_of() {
  { yes "$1" || true; } | head -n $(((megabytes << 20) / (${#1} + 1)))
}
lines_of "$line" >"$work/typing"
lines_of 'wait 1' >"$work/waits"
for kind in typing waits; do
  grown=$(($(peak_kb "$work/$kind") - base))
  echo "$kind: $((grown / 1024)) MB more for $megabytes MB of script"
  ((grown < megabytes * 1024 * 6)) || fail "$megabytes MB of $kind took $((grown / 1024)) MB"
done

# Larger than the address space the run may have (a sparse file of 2 GiB).
truncate -s 2G "$work/huge.vks"
(cd "$work/folder" && bash -c 'ulimit -v 1048576 && exec "$@"' limit "$vk_exe" --headless --script "$work/huge.vks" \
  >/dev/null 2>"$work/err") && rc=0 || rc=$?
expect_exit 3
[[ $(cat "$work/err") == "not enough memory to read the script $work/huge.vks" ]] ||
  fail "standard error: $(head -c 300 "$work/err")"
echo "ok"
