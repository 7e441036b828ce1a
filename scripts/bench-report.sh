#!/usr/bin/env bash
# The performance report for this machine, in one run:
#   scripts/bench-report.sh [seconds of menu idling, default 10]
# Builds a Release tree with the benchmarks (build-bench, or
# $VK_BENCH_BUILD_DIR), runs the DCL benchmark against libstorm, libdynamite
# and node-pkware (scripts/bench-dcl.sh; its full tables stay in
# build-bench/report/dcl.txt), times `vkissue decompress` on three 1 GiB
# expansions, then runs the magazine in a real window under Xvfb
# (bench/host/window_report.sh) and on its web page in headless Chromium
# (bench/web/page_report.sh, the site built from the same tree into
# build-bench/web), and prints every figure beside its goal.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_BENCH_BUILD_DIR:-$root/build-bench}"
idle_seconds="${1:-10}"
out="$build/report"

bash "$root/scripts/install-deps.sh" bench web
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_TESTS=OFF \
  -DVK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target dcl_bench output_bench vkissue vk_issue_folder >/dev/null
mkdir -p "$out"

VK_BENCH_BUILD_DIR="$build" bash "$root/scripts/bench-dcl.sh" >"$out/dcl.txt" 2>"$out/dcl.log"
# Decoding: ours over each peer's speed, geometric mean over the input
# classes (and both modes for libstorm; libdynamite has binary only).
decode_ratio() {
  awk -v column="$1" -v mode="$2" '/^Decoding/ { on = 1; getline; next } /^$/ { on = 0 }
    on && (mode == "" || $2 == mode) && $column != "-" { n++; log_sum += log($column)
      if (min == "" || $column < min) min = $column; if ($column > max) max = $column }
    END { if (n) printf "%.2f (per class %.2f to %.2f, %d figures)", exp(log_sum / n), min, max, n }' "$out/dcl.txt"
}
decode_storm=$(decode_ratio 7 "")
decode_dynamite=$(decode_ratio 8 binary)
# Encoding: speed over libstorm's per class (the slowest class counts), and
# the sizes of all inputs in both modes over libstorm's and the optimum's.
# Column 13 is with the search on every core, as vkissue runs it; 16 with one.
encode_speed() {
  awk -v column="$1" '/^Encoding/ { on = 1; getline; next } /^$/ { on = 0 } on && $1 != "total" && $column != "-" {
      n++; log_sum += log($column); if (min == "" || $column < min) { min = $column; slowest = $1 "/" $2 } }
    END { if (n) printf "%.2f (geo. mean %.2f; slowest %s)", min, exp(log_sum / n), slowest }' "$out/dcl.txt"
}
encode_threads=$(sed -n 's/.*"ours" with \([0-9]*\) search threads.*/\1/p' "$out/dcl.txt")
encode_speed_all=$(encode_speed 13)
encode_speed_one=$(encode_speed 16)
encode_storm=$(awk '$1 == "total" && $2 == "both" { print $8 }' "$out/dcl.txt")
encode_optimum=$(awk '$1 == "total" && $2 == "both" { printf "%.3f", ($9 - 1) * 100 }' "$out/dcl.txt")
encode_optimum_worst=$(awk '/^Encoding/ { on = 1; getline; next } /^$/ { on = 0 } on && $1 != "total" && $9 != "-" {
    if (max == "" || $9 > max) { max = $9; worst = $1 "/" $2 } }
  END { if (max != "") printf "worst class %s +%.2f %%", worst, (max - 1) * 100 }' "$out/dcl.txt")

# vkissue decompress on three 1 GiB expansions, each beside the decoder in
# process on the same stream (its output dropped) and beside vkissue's output
# alone, as many bytes written without decoding (the page cache's part):
# - real content (the text, binary, picture and pixels inputs of the DCL
#   benchmark, their tokens sent again and again): the decoder does real
#   work, and the command's time is the decoder's with the writing beside it;
# - one letter: the decoder only copies one long match after another, many
#   times faster than the kernel takes the pages, so output alone bounds the
#   command, far over 1.5 x the decoder. ext4 lets one write at a time into a
#   file, and each of its megabytes costs the kernel page-cache folios zeroed
#   as they are allocated, buffer heads and the copy: a quarter of a second
#   of one core per GiB here, which more threads writing do not share;
# - zeros: left as holes, so hardly anything is written at all.
expansion="$out/expansion"
rm -rf "$expansion"
mkdir -p "$expansion"
# NAME BYTE OUTPUT_BYTES, with $expansion/NAME.dcl made: the figures, then
# whether they meet the goals of 64 MB and 1.5 x. Output alone writes
# OUTPUT_BYTES of BYTE, which costs the page cache as much as any bytes but zeros.
decompress_figures() {
  local stream="$expansion/$1.dcl"
  local in_process output_alone best="" peak=""
  in_process=$("$build/bench/dcl/dcl_bench" --time-explode "$stream")
  output_alone=$("$build/bench/issuetool/output_bench" "$expansion/$1.alone" "$2" "$3")
  for _ in 1 2 3 4 5; do
    # Timed to the microsecond here; /usr/bin/time gives the peak memory.
    local start=$EPOCHREALTIME end kb seconds
    /usr/bin/time -o "$expansion/$1.time" -f '%M' "$build/tools/vkissue/vkissue" decompress "$stream" \
      "$expansion/$1.out" >/dev/null
    end=$EPOCHREALTIME
    kb=$(tail -1 "$expansion/$1.time")
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    rm -f "$expansion/$1.out"
    if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
    if [[ -z $peak ]] || ((kb > peak)); then peak=$kb; fi
  done
  awk -v kb="$peak" -v s="$best" -v p="$in_process" -v o="$output_alone" 'BEGIN {
    printf "%.1f MB peak, %.3f s, %.1f x the decoder in process (%.3f s); output alone %.3f s", kb / 1024, s, s / p, p, o
    printf "|%s 64 MB, %s 1.5 x", kb < 64 * 1024 ? "meets" : "misses", s <= 1.5 * p ? "meets" : "misses" }'
}
matches=2072860  # 1 + 518 x this is just under 1 GiB
"$build/bench/dcl/dcl_bench" --write-expansion "$expansion/letters.dcl" 0x41 "$matches"
"$build/bench/dcl/dcl_bench" --write-expansion "$expansion/zeros.dcl" 0 "$matches"
content_bytes=$(VK_DCL_BENCH_INPUTS="$build/dcl-bench/inputs" "$build/bench/dcl/dcl_bench" \
  --write-content-expansion "$expansion/content.dcl" $((1 << 30)))
content=$(decompress_figures content 0x41 "$content_bytes")
letters=$(decompress_figures letters 0x41 $((1 + 518 * matches)))
zeros=$(decompress_figures zeros 0 $((1 + 518 * matches)))

echo "Performance report: $(uname -srm), $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)"
printf '%-52s%16s   %s\n' "DCL decoding speed, ours / libstorm (geo. mean)" "${decode_storm%% *} x" "goal at least 5; ${decode_storm#* }"
printf '%-52s%16s   %s\n' "DCL decoding speed, ours / libdynamite (geo. mean)" "${decode_dynamite%% *} x" "${decode_dynamite#* }"
printf '%-52s%16s   %s\n' "DCL encoding speed, ours / libstorm (slowest class)" "${encode_speed_all%% *} x" \
  "goal at least 1; $encode_threads search threads; ${encode_speed_all#* }"
printf '%-52s%16s   %s\n' "DCL encoding speed, one thread / libstorm" "${encode_speed_one%% *} x" "${encode_speed_one#* }"
printf '%-52s%16s   %s\n' "DCL encoded size, ours / libstorm (all inputs)" "$encode_storm x" "goal at most 0.97"
printf '%-52s%16s   %s\n' "DCL encoded size, ours over the optimum (all inputs)" "+$encode_optimum %" "goal within 0.1 %; $encode_optimum_worst"
# Peak memory in the figure column; the goal column says which goals the
# figures meet, then the time and its ratio.
decompress_line() {
  local figures="${2%|*}"
  printf '%-52s%16s   %s\n' "$1" "${figures%% MB*} MB" "goal under 64 MB and 1.5 x: ${2##*|}; ${figures#* MB peak, }"
}
decompress_line "vkissue decompress, 1 GiB of real content" "$content"
decompress_line "vkissue decompress, 1 GiB of one letter" "$letters"
decompress_line "vkissue decompress, 1 GiB of zeros (sparse)" "$zeros"
bash "$root/bench/host/window_report.sh" "$build/issue/VK04/VK#04.EXE" "$out/window" "$idle_seconds"
VK_WEB_NATIVE_BUILD="$build" VK_WEB_BUILD_DIR="$build/web" bash "$root/scripts/build-web.sh" "$build/web/site" \
  >"$out/web-build.log" 2>&1
bash "$root/bench/web/page_report.sh" "$build/web/site" "$idle_seconds"
