#!/usr/bin/env bash
# vkissue decompress on a stream that expands hugely: it streams to disk
# (zeros as a sparse file), and on a disk that fills it stops with one line
# and exit 1, leaving no part of the output (and an older file of the same
# name whole). A small
# tmpfs where the test may mount one (root, in a mount namespace of its
# own), else a file size limit.
#   decompress_streams.sh VKISSUE WORK_DIR
set -euo pipefail
vkissue=$1
work=$2

if [[ $(id -u) == 0 && -z ${VK_STREAMS_NAMESPACE:-} ]] && unshare -m true 2>/dev/null; then
  VK_STREAMS_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
fail() {
  echo "FAIL: $*"
  exit 1
}
rm -rf "$work"
mkdir -p "$work"

# A zero byte (or with `letters`, an A), then `count` matches of 518 bytes at
# distance 1, then the end code: 1 + 518 x count of that byte. Each match
# takes 3 whole bytes.
run_stream() {
  if [[ $1 == letters ]]; then printf '\x00\x06\x82'; else printf '\x00\x06\x00'; fi
  (set +o pipefail && yes $'\x02\xfc\x07' | tr -d '\n' | head -c $((3 * $2)))
  printf '\x02\xfe\x01'
}

# 100 MB out of 600 kB, byte for byte, both kinds.
count=200000
for kind in zeros letters; do
  run_stream $kind $count >"$work/$kind.dcl"
  "$vkissue" decompress "$work/$kind.dcl" "$work/$kind.bin" >"$work/out" || fail "decompress failed"
  [[ $(cat "$work/out") == "$(stat -c %s "$work/$kind.dcl") bytes in, $((1 + 518 * count)) bytes out" ]] ||
    fail "it says: $(cat "$work/out")"
  if [[ $kind == zeros ]]; then
    cmp -s "$work/$kind.bin" <(head -c $((1 + 518 * count)) /dev/zero) || fail "the output is not all zeros"
    (($(stat -c '%b * %B' "$work/$kind.bin") < 1048576)) || fail "the zeros take $(du -h "$work/$kind.bin")"
  else
    cmp -s "$work/$kind.bin" <(set +o pipefail && yes A | tr -d '\n' | head -c $((1 + 518 * count))) ||
      fail "the output is not all A"
  fi
  rm "$work/$kind.bin"
done

# The letters onto a disk with room for 1 MB of them.
disk="$work/disk"
mkdir -p "$disk"
limit=()
if [[ -n ${VK_STREAMS_NAMESPACE:-} ]]; then
  echo "on a small tmpfs"
  mount -t tmpfs -o size=1m tmpfs "$disk"
else
  echo "under a file size limit (no tmpfs can be mounted here)"
  limit=(bash -c 'trap "" XFSZ; ulimit -f 1024 && exec "$@"' limit)
fi
printf 'an older file' >"$disk/letters.bin"
status=0
"${limit[@]}" "$vkissue" decompress "$work/letters.dcl" "$disk/letters.bin" >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || fail "exit $status, not 1"
[[ $(wc -l <"$work/err") == 1 ]] || fail "standard error is not one line: $(cat "$work/err")"
grep -Eq "^vkissue: cannot write $disk/letters.bin: (the disk is full|File too large)$" "$work/err" ||
  fail "standard error: $(cat "$work/err")"
[[ $(ls -A "$disk") == letters.bin ]] || fail "the disk holds: $(ls -A "$disk")"
[[ $(cat "$disk/letters.bin") == 'an older file' ]] || fail "the older file was not kept"
echo "ok"
