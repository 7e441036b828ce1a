#!/usr/bin/env bash
# The performance report for this machine, in one run:
#   scripts/bench-report.sh [seconds of menu idling, default 10]
# Builds a Release tree with the benchmarks (build-bench, or
# $VK_BENCH_BUILD_DIR), runs the DCL benchmark against libdynamite and
# node-pkware (scripts/bench-dcl.sh; its full tables stay in
# build-bench/report/dcl.txt), then the magazine in a real window under Xvfb
# (bench/host/window_report.sh), and prints every figure beside its goal.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_BENCH_BUILD_DIR:-$root/build-bench}"
idle_seconds="${1:-10}"
out="$build/report"

bash "$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_TESTS=OFF \
  -DVK_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target dcl_bench vk_issue_folder >/dev/null
mkdir -p "$out"

VK_BENCH_BUILD_DIR="$build" bash "$root/scripts/bench-dcl.sh" >"$out/dcl.txt" 2>"$out/dcl.log"
# Decoding: ours over libdynamite's speed per input class (binary mode, the
# only one it has); encoding: our output over node-pkware's, all inputs.
decode=$(awk '/^Decoding/ { on = 1; next } /^$/ { on = 0 }
  on && $2 == "binary" && $7 != "-" { n++; log_sum += log($7); if (min == "" || $7 < min) min = $7; if ($7 > max) max = $7 }
  END { if (n) printf "%.2f (per class %.1f to %.1f, %d classes)", exp(log_sum / n), min, max, n }' "$out/dcl.txt")
encode=$(awk '$1 == "total" && $2 == "both" { print $6 }' "$out/dcl.txt")

echo "Performance report: $(uname -srm), $(nproc) cores, $(date -u +%Y-%m-%dT%H:%MZ)"
printf '%-52s%16s   %s\n' "DCL decoding speed, ours / libdynamite (geo. mean)" "${decode%% *} x" "${decode#* }"
printf '%-52s%16s   %s\n' "DCL encoded size, ours / node-pkware (all inputs)" "$encode x" "(below 1: ours is smaller)"
bash "$root/bench/host/window_report.sh" "$build/issue/VK04/VK#04.EXE" "$out/window" "$idle_seconds"
