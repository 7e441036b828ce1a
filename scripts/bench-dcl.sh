#!/usr/bin/env bash
# Speed and ratio of the DCL codec beside libdynamite and node-pkware, per
# input class, in one run:
#   scripts/bench-dcl.sh [seconds per node-pkware figure, default 1]
# Each figure is the median of three runs, ours and node-pkware's alike, and
# each class is measured on both sides one right after the other.
# Builds dcl_bench in a Release folder of its own (build-bench), gathers the
# inputs (text and an executable of this machine, ImageMagick's built-in
# pictures as PCX and raw pixels, and the generated test corpus), then prints
# the decoders' MB/s and ratios and the encoders' sizes and speeds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_BENCH_BUILD_DIR:-$root/build-bench}"
seconds="${1:-1}"

bash "$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target dcl_bench >/dev/null

work="$build/dcl-bench"
inputs="$work/inputs"
rm -rf "$work"
mkdir -p "$inputs"/{text,binary,picture,pixels}

# The generated corpus by kind, at four times its test size.
"$build/bench/dcl/dcl_bench" --write-inputs "$work/generated"
for kind in text binary picture pixels runs noise; do
  mkdir -p "$inputs/$kind"
  find "$work/generated/$kind" -type f ! -name '*.dcl' -exec cp {} "$inputs/$kind/" \;
done

# Real files where this machine has them.
for f in /usr/share/common-licenses/{GPL-3,LGPL-2.1,Apache-2.0,Artistic} /usr/include/{stdio,stdlib,string,unistd}.h; do
  [[ -f $f ]] && cp "$f" "$inputs/text/$(basename "$f")"
done
exe="$(readlink -f "$(command -v cmake)")"
head -c 1048576 "$exe" >"$inputs/binary/$(basename "$exe")"
if [[ -x /usr/bin/convert ]]; then
  for picture in logo wizard; do
    /usr/bin/convert "$picture:" -colors 256 "PCX:$inputs/picture/$picture.pcx"
    /usr/bin/convert "$picture:" -colorspace gray -depth 8 "gray:$inputs/pixels/$picture.raw"
  done
fi

export VK_DCL_BENCH_INPUTS="$inputs"
"$build/bench/dcl/dcl_bench" --write-inputs "$work/streams"
node "$root/bench/dcl/report.mjs" "$root/tests/peers/node_modules" "$work/streams" \
  "$build/bench/dcl/dcl_bench" "$seconds"
