# Sourced by the fuzz scripts, after `set -euo pipefail`. Sets root, build
# (VK_FUZZ_BUILD_DIR, default build-fuzz/) and seconds (the script's first
# argument, default 60), and gives:
#   build_fuzzers TARGET...            a clang tree with ASan, UBSan and the
#                                      fuzz targets; builds TARGET...
#   run_fuzzer NAME MAX_LEN CORPUS...  build/fuzz/NAME for `seconds`, new
#                                      inputs into the first CORPUS; exits 1
#                                      with its log's tail when it finds one
#                                      that fails, which it leaves in
#                                      build/artifacts/
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"

build_fuzzers() {
  bash "$root/scripts/install-deps.sh" fuzz
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVK_FUZZ=ON -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF -DVK_WERROR="${VK_WERROR:-OFF}" >/dev/null
  cmake --build "$build" --target "$@"
}

run_fuzzer() {
  local name=$1 max_len=$2
  shift 2
  local log="$build/$name.log"
  mkdir -p "$build/artifacts" "$1"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$name failed; its input is in $build/artifacts/" >&2
    exit 1
  fi
  echo "$name: $(grep -E '^stat::number_of_executed_units' "$log" | cut -d: -f4 | tr -d ' ') runs in ${seconds} s, clean"
}
