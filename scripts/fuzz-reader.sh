#!/usr/bin/env bash
# Fuzzes the article viewer with libFuzzer, ASan and UBSan: the page index
# and every page drawn over any text, inline pictures included, for SECONDS
# (default 60), seeded with a few small articles. CI runs it briefly:
#   scripts/fuzz-reader.sh [SECONDS]
# A failure leaves its input in build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVK_FUZZ=ON -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF -DVK_WERROR="${VK_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target reader_page_fuzzer

seeds="$build/fuzz-seeds/reader"
rm -rf "$seeds"
mkdir -p "$seeds" "$build/artifacts" "$build/found/reader"
# The first byte is the PictureBase; then lines with headings, tabs, picture
# escapes, an FFh end and an end-of-file byte.
printf '\000\001Heading\002\r\nText\tafter a tab\r\n\341A\r\n' >"$seeds/heading"
printf '\001%s\341B\r\n%s\r\n' "$(printf '%046d' 0)" "$(printf 'line\r\n%.0s' {1..30})" >"$seeds/edge"
printf '\002%s\377rest\r\n' "$(printf 'x\r\n%.0s' {1..25})" >"$seeds/endmark"
printf '\000%s\032\r\n' "$(printf '\341C\r\n%.0s' {1..21})" >"$seeds/eof"

log="$build/reader_page_fuzzer.log"
if ! "$build/fuzz/reader_page_fuzzer" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$build/found/reader" "$seeds" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "reader_page_fuzzer failed; its input is in $build/artifacts/" >&2
  exit 1
fi
echo "reader_page_fuzzer: $(grep -E '^stat::number_of_executed_units' "$log" | cut -d: -f4 | tr -d ' ') runs in ${seconds} s, clean"
