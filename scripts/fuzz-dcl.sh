#!/usr/bin/env bash
# Fuzzes the DCL codec with libFuzzer, ASan and UBSan: the decoder on any
# stream and the encoder's round trip, each for SECONDS (default 60), seeded
# from the generated corpus. CI runs it briefly; run it longer by hand:
#   scripts/fuzz-dcl.sh [SECONDS]
# A failure leaves its input in build-fuzz/artifacts/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/libfuzzer.sh"
build_fuzzers dcl_explode_fuzzer dcl_round_trip_fuzzer dcl_fuzz_seeds

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/dcl_fuzz_seeds" "$seeds"
# The encoder is the slow half under the sanitizers: shorter inputs, more runs.
run_fuzzer dcl_explode_fuzzer 20000 "$build/found/explode" "$seeds/explode"
run_fuzzer dcl_round_trip_fuzzer 4096 "$build/found/round_trip" "$seeds/round_trip"
