#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DVK_SANITIZE=ON, in build-sanitize/ or $VK_SANITIZE_BUILD_DIR) and runs
# them; any report fails its test. The issue's own tools run under both
# while they build the issues. The tests that start the built program from
# a shell (faults, window journeys, the web page, the package) are left to
# scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

bash "$root/scripts/install-deps.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_SANITIZE=ON \
  -DVK_BUILD_BENCHMARKS=OFF -DVK_WERROR="${VK_WERROR:-OFF}" >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E '^(core_boundary|host|journeys|packaging|faults|web)\.'
