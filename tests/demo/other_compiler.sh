#!/usr/bin/env bash
# The demo issue's generators built by the other compiler (clang beside GCC,
# GCC beside clang), in Release and with fused multiply-adds where the
# processor has them, must paint and compose the same bytes as this build's:
# a package or a reproducible build gets the same issue from the same source
# whatever compiles it. Skipped without the other compiler
# (scripts/install-deps.sh test), except in CI, which installs it.
#   other_compiler.sh SOURCE_DIR COMPILER_ID BUILD_DIR WORK_DIR CONTENT_DIR...
# Each CONTENT_DIR is a generator's folder, relative to either build tree.
set -euo pipefail
source_dir=$1
compiler_id=$2
ours=$3
work=$4
shift 4

case $compiler_id in
  GNU) cc=clang cxx=clang++ ;;
  Clang) cc=gcc cxx=g++ ;;
  *)
    echo "no other compiler to compare $compiler_id with"
    exit 77
    ;;
esac
if ! command -v "$cxx" >/dev/null; then
  echo "$cxx is not installed (scripts/install-deps.sh test)"
  [[ ${CI:-} == true ]] && exit 1
  echo "skipped"
  exit 77
fi

flags=""
grep -qw fma /proc/cpuinfo && flags=-mfma
theirs="$work/build-$cxx"
CC=$cc CXX=$cxx cmake -S "$source_dir" -B "$theirs" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="$flags" \
  -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$theirs" --parallel 4 --target vk_demo_art vk_demo_music >/dev/null

status=0
for content in "$@"; do
  diff -rq "$ours/$content" "$theirs/$content" || status=1
done
((status == 0)) && echo "$cxx's generators wrote the same pieces"
exit $status
