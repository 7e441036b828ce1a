#!/usr/bin/env bash
# Fuzzes the issue block with libFuzzer, ASan and UBSan: its search in any
# file, fed in parts and read from disk, the parse of any block, and the
# issue tool's reading of any file as a program image, each for SECONDS
# (default 60), seeded from the demo issue's file. CI runs it briefly;
# run it longer by hand:
#   scripts/fuzz-issue-block.sh [SECONDS]
# A failure leaves its input in build-fuzz/artifacts/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/libfuzzer.sh"
build_fuzzers issue_block_finder_fuzzer issue_block_fuzzer program_image_fuzzer issue_block_fuzz_seeds \
  vk_issue_folder

seeds="$build/fuzz-seeds/issue-block"
rm -rf "$seeds"
"$build/fuzz/issue_block_fuzz_seeds" "$build/issue/VK04/VK#04.EXE" "$seeds"
# The finder looks at every offset the slow way too: files of a few KB.
run_fuzzer issue_block_finder_fuzzer 4096 "$build/found/issue_block_finder" "$seeds/finder"
# A whole block and a little of what follows it in the file.
run_fuzzer issue_block_fuzzer 132000 "$build/found/issue_block" "$seeds/block"
# A block among a little of the file around it.
run_fuzzer program_image_fuzzer 132000 "$build/found/program_image" "$seeds/program"
