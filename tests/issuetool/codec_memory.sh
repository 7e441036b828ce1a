#!/usr/bin/env bash
# vkissue compress and decompress hold under 64 MB whatever the input: the
# encoder's offers are kept for one block of the input at a time, however
# many blocks the file has and however many matches each position has.
#   codec_memory.sh VKISSUE WORK_DIR
set -euo pipefail
vkissue=$1
work=$2
limit_kb=$((64 * 1024))

fail() {
  echo "FAIL: $*"
  exit 1
}
command -v /usr/bin/time >/dev/null || {
  echo "SKIP: GNU time is not installed"
  exit 77
}
rm -rf "$work"
mkdir -p "$work"

# Two letters at random: every position has matches of many lengths, the
# most offers of any input found. Noise: hardly any. Zeros: one long match
# after another, over many blocks.
head -c $((8 << 20)) /dev/urandom | tr '\000-\377' '[a*128][b*128]' >"$work/letters"
head -c $((8 << 20)) /dev/urandom >"$work/noise"
truncate -s 256M "$work/zeros"

# Kilobytes of peak resident memory of a vkissue command.
peak_kb() {
  /usr/bin/time -f %M -o "$work/peak" "$vkissue" "$@" >/dev/null 2>"$work/err" ||
    fail "vkissue $* failed: $(cat "$work/err")"
  tail -1 "$work/peak"
}
for input in letters noise zeros; do
  for command in compress decompress; do
    if [[ $command == compress ]]; then
      kb=$(peak_kb compress "$work/$input" "$work/$input.dcl")
    else
      kb=$(peak_kb decompress "$work/$input.dcl" "$work/$input.out")
      cmp -s "$work/$input" "$work/$input.out" || fail "$input does not come back"
      rm "$work/$input.out"
    fi
    echo "$command $input: $((kb / 1024)) MB"
    ((kb < limit_kb)) || fail "$command of $input took $((kb / 1024)) MB"
  done
done
echo "ok"
