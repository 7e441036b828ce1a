#!/usr/bin/env bash
# Fuzzes the article viewer with libFuzzer, ASan and UBSan: the page index
# and every page drawn over any text, inline pictures included, for SECONDS
# (default 60), seeded with a few small articles. CI runs it briefly:
#   scripts/fuzz-reader.sh [SECONDS]
# A failure leaves its input in build-fuzz/artifacts/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/libfuzzer.sh"
build_fuzzers reader_page_fuzzer

seeds="$build/fuzz-seeds/reader"
rm -rf "$seeds"
mkdir -p "$seeds"
# The first byte is the PictureBase; then lines with headings, tabs, picture
# escapes, an FFh end and an end-of-file byte.
printf '\000\001Heading\002\r\nText\tafter a tab\r\n\341A\r\n' >"$seeds/heading"
printf '\001%s\341B\r\n%s\r\n' "$(printf '%046d' 0)" "$(printf 'line\r\n%.0s' {1..30})" >"$seeds/edge"
printf '\002%s\377rest\r\n' "$(printf 'x\r\n%.0s' {1..25})" >"$seeds/endmark"
printf '\000%s\032\r\n' "$(printf '\341C\r\n%.0s' {1..21})" >"$seeds/eof"

run_fuzzer reader_page_fuzzer 70000 "$build/found/reader" "$seeds"
