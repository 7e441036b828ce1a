#!/usr/bin/env bash
# Installs what is missing, builds the demo issue and reads it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VK_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh" play
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF
cmake --build "$build" --target vk_issue_folder
cd "$build/issue/VK04"
exec ./VK#04.EXE "$@"
