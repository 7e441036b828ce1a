#!/usr/bin/env bash
# Fuzzes the DCL codec with libFuzzer, ASan and UBSan: the decoder on any
# stream and the encoder's round trip, each for SECONDS (default 60), seeded
# from the generated corpus. CI runs it briefly; run it longer by hand:
#   scripts/fuzz-dcl.sh [SECONDS]
# A failure leaves its input in build-fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVK_FUZZ=ON -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF -DVK_WERROR="${VK_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target dcl_explode_fuzzer dcl_round_trip_fuzzer dcl_fuzz_seeds

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/dcl_fuzz_seeds" "$seeds"
mkdir -p "$build/artifacts" "$build/found/explode" "$build/found/round_trip"
# The encoder is the slow half under the sanitizers: shorter inputs, more runs.
declare -A max_len=([explode]=20000 [round_trip]=4096)
for target in explode round_trip; do
  log="$build/dcl_${target}_fuzzer.log"
  if ! "$build/fuzz/dcl_${target}_fuzzer" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
    "$build/found/$target" "$seeds/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "dcl_${target}_fuzzer failed; its input is in $build/artifacts/" >&2
    exit 1
  fi
  echo "dcl_${target}_fuzzer: $(grep -E '^stat::number_of_executed_units' "$log" | cut -d: -f4 | tr -d ' ') runs in ${seconds} s, clean"
done
